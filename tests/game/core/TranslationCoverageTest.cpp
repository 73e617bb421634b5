// Every Chinese text authored on a screen (a text widget kept in the player's language) has an
// English row in the translation table, so switching language never leaves a screen half
// translated.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/UIText.h"
#include "tests/game/GameFixture.h"

namespace {

bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

class TranslationCoverageTest : public GameFixture {
  protected:
    void Collect(std::set<std::string>& missing) {
        const TranslationManager& table = GameDate::Instance().translationManager;
        world->ForEachInHierarchy([&](engine::GameObject* g) {
            for (UIText* ui : g->GetComponents<UIText>()) {
                engine::Text* text = ui->text.get();
                if (!text || !HasNonAscii(text->text)) continue;
                if (!table.ToEnglish(text->text)) missing.insert(text->text + "  (" + g->name + ")");
            }
        });
    }
};

TEST_F(TranslationCoverageTest, EveryAuthoredChineseTextHasAnEnglishRow) {
    RegisterContent();
    store->SetString("playGameDatekeepStr", Date{}.ToJson());
    GameDate::Instance().LoadInfor();
    std::set<std::string> missing;
    for (const std::string& scene : world->SceneNames()) {
        world->LoadScene(scene);
        Frames(2);
        Collect(missing);
    }
    engine::GameObject* canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
    for (const std::string& path : world->TemplatePaths()) {
        if (path.rfind("ui/", 0) != 0) continue;  // only interface templates carry texts
        engine::GameObject* copy = world->Instantiate(path, canvas->transform);
        if (!copy) continue;
        Collect(missing);
        world->Destroy(copy);
        Frames(1);
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "texts without an English row:" << list;
}

}  // namespace
