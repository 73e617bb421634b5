// The board keeps accepting drags whatever came before: merges, drops beside tiles, and the
// window changing shape in the middle of a drag. Random sequences, then every tile that the
// pointer reaches first at its centre must be picked up.
#include <gtest/gtest.h>

#include <random>

#include "engine/math/Random.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/BoardFixture.h"

namespace {

class BoardDragAfterResizeTest : public BoardFixture {
  protected:
    ~BoardDragAfterResizeTest() override { engine::Canvas::SetScreenAspect(16.0f / 9.0f); }

    void CloseModals() {
        if (panel->adThreePanel->activeSelf()) panel->AdThreeCancel();
        if (panel->newHeroPanel->activeSelf()) panel->NewHeroPaneClose();
        if (panel->luckPanel->activeSelf()) panel->FlyNoGet();
        Frames(2);
    }

    // Presses tile k where it is drawn; false when the board did not take it.
    bool PicksUp(int k) {
        auto& input = world->GetSystem<engine::InputSystem>();
        const glm::vec2 p = TilePos(k);
        input.PointerDown(0, p);
        Frames(2);
        input.PointerMove(0, p + glm::vec2(5, 5));
        Frames(2);
        const bool held = panel->chooseHeroGrid.get() == Tile(k) && panel->isDrag;
        input.PointerUp(0, p);
        Frames(3);
        return held;
    }
};

TEST_F(BoardDragAfterResizeTest, EveryTileCanBePickedUpAfterMergesAndResizes) {
    const float aspects[] = {16.0f / 9, 20.0f / 9, 21.0f / 9, 18.0f / 9};
    for (unsigned seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        Restart();
        store->DeleteAll();
        engine::Canvas::SetScreenAspect(16.0f / 9.0f);
        engine::Random::InitState(seed);
        OpenBoard({.maxHeroLv = 6, .tiles = {2, 2, 2, 2, 1, 1, 3, 3}});
        std::mt19937 rng(seed);
        auto& input = world->GetSystem<engine::InputSystem>();
        for (int step = 0; step < 10 && panel->insGridList.size() >= 2; ++step) {
            const int n = static_cast<int>(panel->insGridList.size());
            const int a = static_cast<int>(rng() % n), b = static_cast<int>(rng() % n);
            const glm::vec2 from = TilePos(a), to = a == b ? from + glm::vec2(300, 0) : TilePos(b);
            const int frames = 2 + static_cast<int>(rng() % 10);
            input.PointerDown(0, from);
            Frames(1);
            for (int i = 1; i <= frames; ++i) {
                input.PointerMove(0, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
                if (rng() % 6 == 0) engine::Canvas::SetScreenAspect(aspects[rng() % 4]);
                Frames(1);
            }
            input.PointerUp(0, to);
            Frames(1 + static_cast<int>(rng() % 90));
            CloseModals();
            Frames(150);  // every tile back in its slot
            auto* events = world->FindSystem<engine::EventSystem>();
            for (int k = 0; k < static_cast<int>(panel->insGridList.size()); ++k) {
                CloseModals();
                if (k >= static_cast<int>(panel->insGridList.size())) break;
                // Only a tile the pointer meets first (the flying gift may pass over it).
                engine::GameObject* top = events->RaycastTop(TilePos(k));
                if (!top || top->transform->parent() != Tile(k)->transform) continue;
                ASSERT_TRUE(PicksUp(k)) << "step " << step << ", tile " << k;
            }
        }
    }
}

// A held tile is drawn over everything of the menu, the sell zone it is dropped on among them,
// and goes back under them when released.
TEST_F(BoardDragAfterResizeTest, HeldTileIsDrawnAboveTheSellZone) {
    OpenBoard({.tiles = {0, 1}});
    auto drawnAfterSellZone = [&] {
        auto order = engine::Canvas::GraphicsInDrawOrder(*world);
        auto at = [&](engine::GameObject* g) {
            return std::find_if(order.begin(), order.end(),
                                [g](engine::Graphic* x) { return x->gameObject == g; });
        };
        return at(Tile(0)->transform->Find("body")->gameObject) > at(panel->deletButton->gameObject);
    };
    EXPECT_FALSE(drawnAfterSellZone());
    auto& input = world->GetSystem<engine::InputSystem>();
    input.PointerDown(0, TilePos(0));
    Frames(2);
    input.PointerMove(0, glm::vec2(panel->deletButton->position()));
    Frames(2);
    EXPECT_TRUE(drawnAfterSellZone());
    input.PointerMove(0, TilePos(1) + glm::vec2(0, -400));
    Frames(1);
    input.PointerUp(0, TilePos(1) + glm::vec2(0, -400));
    Frames(3);
    EXPECT_FALSE(drawnAfterSellZone());
}

}  // namespace
