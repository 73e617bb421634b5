// The merge board on a headless world: a saved record (tutorial finished unless a test says
// otherwise), the board panel opened under a menu parent, and helpers that press and drag
// with the real pointer, read the stored board and catch bus messages.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/HeroGrid.h"
#include "game/board/UpLvPanel.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/GridInfors.h"
#include "game/data/KeepString.h"
#include "game/services/Net_http.h"
#include "tests/game/GameFixture.h"

// Counts the bus messages of the types it is told to watch.
class BusRecorder : public FrameWork::IMessage {
  public:
    std::vector<std::string> seen;
    void message(const FrameWork::s_message& m) override { seen.emplace_back(m.m_type.str()); }
    int Count(const std::string& type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }
};

// What a board test starts from.
struct BoardSetup {
    double gold = 100000;
    int maxHeroLv = 0;
    int nowLv = 0;  // the stage the player plays next
    int teacher = 0;
    std::vector<int> tiles;  // a stored board, levels in list order
};

class BoardFixture : public GameFixture {
  protected:
    using Setup = BoardSetup;

    void SaveRecord(const Setup& setup) {
        Date record;
        record.goldNum = setup.gold;
        record.maxHeroLv = setup.maxHeroLv;
        record.chooseHeroLvNum = setup.maxHeroLv;
        record.nowLv = record.maxLv = setup.nowLv;
        record.newHandTeacherNum = setup.teacher;
        record.UUID = "test-device";
        store->SetString(KeepString::keepStr, record.ToJson());
        if (!setup.tiles.empty()) StoreTiles(setup.tiles);
    }
    void StoreTiles(const std::vector<int>& levels) {
        GridInfors board;
        for (size_t i = 0; i < levels.size(); ++i)
            board.gridList.push_back(GridInfor{static_cast<int>(i), std::to_string(levels[i]), levels[i]});
        store->SetString(KeepString::gridInforStr, board.ToJson());
    }

    // Opens the board as the menu's bar button does and lets its slots settle.
    UpLvPanel* OpenBoard(const Setup& setup = {}) {
        SaveRecord(setup);
        GameDate::Instance();
        RegisterContent();
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        uiParent = world->CreateGameObject<engine::RectTransform>("beginUIParent", canvas->transform);
        static_cast<engine::RectTransform*>(uiParent->transform)->Stretch();
        if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_handle(&recorder);
        Sys::Instance().CreatePanel("UpLvPanel", uiParent->transform);
        Frames(60);
        panel = world->FindObjectOfType<UpLvPanel>();
        return panel;
    }

    // Ends this world and starts the game again on the same settings store.
    void Restart() {
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&recorder);
        recorder.seen.clear();
        world.reset();
        ResetGameState();
        world = std::make_unique<engine::World>(Services());
        panel = nullptr;
    }

    std::vector<int> Levels() const {
        std::vector<int> out;
        for (const auto& r : panel->gridInfors.gridList) out.push_back(r.heroLv);
        return out;
    }
    std::vector<int> StoredLevels() const {
        std::vector<int> out;
        auto board = GridInfors::FromJson(store->GetString(KeepString::gridInforStr));
        if (board.Ok())
            for (const auto& r : board.value->gridList) out.push_back(r.heroLv);
        return out;
    }
    engine::GameObject* Tile(int index) const {
        return panel->insGridList.at(static_cast<size_t>(index)).get();
    }
    glm::vec2 TilePos(int index) const { return glm::vec2(Tile(index)->transform->position()); }
    glm::vec2 AnchorPos(int index) const {
        auto* grid = Tile(index)->GetComponent<HeroGrid>();
        return glm::vec2(grid->targetFather->position());
    }
    double Gold() const { return GameDate::Instance().date.goldNum; }
    Date StoredRecord() const { return *Date::FromJson(store->GetString(KeepString::keepStr)).value; }

    // A drag with the real pointer: press, glide over the given frames, release.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 18) {
        auto& input = world->GetSystem<engine::InputSystem>();
        input.PointerDown(0, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            input.PointerMove(0, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            Frames(1);
        }
        input.PointerUp(0, to);
        Frames(1);
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* uiParent = nullptr;
    UpLvPanel* panel = nullptr;
    BusRecorder recorder;
};
