// libFuzzer target for the readers of outside text: the seven design tables and the three
// save records. CTest runs it briefly (label fuzz); for a longer run:
//   build/default/tests/fuzz/fuzz_tables -max_total_time=600 -max_len=4096 CORPUS_DIR
//
// A reader must return a value or an error for any input: never crash, hang or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Date.h"
#include "game/data/DesignTable.h"
#include "game/data/Enemys.h"
#include "game/data/GridInfors.h"
#include "game/data/HeroManager.h"
#include "game/data/MyHeros.h"
#include "game/data/Numstrs.h"
#include "game/data/Partners.h"
#include "game/data/RecordJsonText.h"
#include "game/data/Shops.h"
#include "game/data/Stages.h"
#include "game/data/TranslationManager.h"

namespace {

template <class T>
void Check(const game::ParseResult<T>& result) {
    // A failure must say why; a success must survive being written out again.
    if (!result.Ok()) {
        if (result.error.empty()) __builtin_trap();
        return;
    }
    (void)game::ToJsonText(*result.value, game::JsonLayout::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(game::ParseTable<HeroManager>(text, "fuzz"));
    Check(game::ParseTable<Partners>(text, "fuzz"));
    Check(game::ParseTable<Stages>(text, "fuzz"));
    Check(game::ParseTable<Enemys>(text, "fuzz"));
    Check(game::ParseTable<Shops>(text, "fuzz"));
    Check(game::ParseTable<TranslationManager>(text, "fuzz"));
    Check(game::ParseTable<Numstrs>(text, "fuzz"));
    Check(Date::FromJson(text));
    std::vector<std::string> reset;
    Check(Date::FromStoredJson(text, &reset));
    Check(GridInfors::FromJson(text));
    Check(MyHeros::FromJson(text));

    // The lookups must hold on whatever loaded.
    if (auto partners = game::ParseTable<Partners>(text, "fuzz"); partners.Ok()) {
        (void)partners.value->PartnerReturn(0, 1);
    }
    if (auto stages = game::ParseTable<Stages>(text, "fuzz"); stages.Ok()) {
        (void)stages.value->ClampedStage(1 << 30);
        (void)Stages::CheckScenes(*stages.value, {"fight1", "fight2", "fight3"});
    }
    if (auto board = GridInfors::FromJson(text); board.Ok()) (void)board.value->ClampLevels(35);
    return 0;
}
