// Dragging tiles on the merge board with the real pointer: merging, the drop distances, the
// sell zone, the new highest hero and its announcement, and the sale's delayed removal.
#include <gtest/gtest.h>

#include <map>

#include "BoardFixture.h"
#include "engine/math/Random.h"
#include "game/board/BoardRules.h"
#include "game/core/TagNames.h"

namespace {

TEST(BoardDropTarget, NearestTileWithinReachThatIsNearerThanTheContainer) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> tiles;  // tile 0 is the held one
        glm::vec2 origin;
        int target;
    };
    const Case cases[] = {
        {"nearer of two candidates", {{500, 500}, {620, 500}, {500, 590}}, {0, 0}, 2},
        {"tie goes to the earlier tile", {{500, 500}, {600, 500}, {400, 500}}, {0, 0}, 1},
        {"out of reach", {{500, 500}, {700, 500}}, {0, 0}, -1},
        {"container origin nearer", {{500, 500}, {650, 500}}, {520, 500}, -1},
        {"no other tile", {{500, 500}}, {0, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::FindDropTarget(c.tiles, 0, c.origin), c.target) << c.what;
}

TEST(BoardDropTarget, AHeroOfTheHeldLevelUnderTheDropWinsOverANearerOne) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> tiles;  // tile 0 is the held one, of level 3
        std::vector<int> levels;
        int target;
    };
    const Case cases[] = {
        {"twin under the drop", {{500, 500}, {505, 500}, {520, 500}}, {3, 5, 3}, 2},
        {"twin beyond the drop's width", {{500, 500}, {505, 500}, {640, 500}}, {3, 5, 3}, 1},
        {"nearest is the twin", {{500, 500}, {505, 500}, {520, 500}}, {3, 3, 5}, 1},
        {"no twin", {{500, 500}, {505, 500}, {520, 500}}, {3, 5, 6}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::FindDropTarget(c.tiles, 0, {0, 0}, c.levels), c.target) << c.what;
}

class BoardMergeTest : public BoardFixture {
  protected:
    glm::vec2 SellZone() const { return glm::vec2(panel->deletButton->position()); }
    // The merge's draw, read ahead without using it up.
    static int NextDraw() {
        auto saved = engine::Random::Engine();
        const int r = engine::Random::Range(0, 10);
        engine::Random::Engine() = saved;
        return r;
    }
};

TEST_F(BoardMergeTest, DropWithin200PixelsMergesFartherGlidesBack) {
    struct Case {
        float away;
        bool merges;
    };
    for (Case c : {Case{150, true}, Case{250, false}}) {
        SCOPED_TRACE(c.away);
        Restart();
        store->DeleteAll();
        OpenBoard({.maxHeroLv = 3, .tiles = {3, 3}});
        const glm::vec2 home = AnchorPos(0);
        Drag(TilePos(0), TilePos(1) + glm::vec2(0, -c.away));
        Frames(1);
        if (c.merges) {
            EXPECT_EQ(Levels(), std::vector<int>{4});
            EXPECT_EQ(StoredLevels(), std::vector<int>{4});
            Frames(60);
            EXPECT_EQ(Tile(0)->name, "4");
            continue;
        }
        EXPECT_EQ(Levels(), (std::vector<int>{3, 3}));
        Frames(100);  // 1.7 s after the release: still where it was dropped
        EXPECT_GT(glm::distance(TilePos(0), home), 100);
        Frames(40);
        EXPECT_NEAR(glm::distance(TilePos(0), home), 0, 0.01);
    }
}

TEST_F(BoardMergeTest, HeldTileStaysBetween300And1100Pixels) {
    OpenBoard({.tiles = {0}});
    auto& input = world->GetSystem<engine::InputSystem>();
    input.PointerDown(0, TilePos(0));
    Frames(2);
    for (auto [y, held] : {std::pair{1500.0f, 1100.0f}, {100.0f, 300.0f}, {700.0f, 700.0f}}) {
        input.PointerMove(0, {400, y});
        Frames(2);
        EXPECT_EQ(TilePos(0).y, held) << y;
        EXPECT_EQ(TilePos(0).x, 400);
        EXPECT_TRUE(Tile(0)->CompareTag("fishGrid"));
    }
    input.PointerUp(0, {400, 700});
    Frames(2);
    EXPECT_TRUE(Tile(0)->CompareTag("heroGrid"));
}

TEST_F(BoardMergeTest, DropIsResolvedInTheFrameAfterTheRelease) {
    OpenBoard({.maxHeroLv = 3, .tiles = {3, 3}});
    auto& input = world->GetSystem<engine::InputSystem>();
    input.PointerDown(0, TilePos(0));
    Frames(2);
    input.PointerMove(0, TilePos(1));
    Frames(2);
    input.PointerUp(0, TilePos(1));
    Frames(1);
    EXPECT_FALSE(panel->isDrag);
    EXPECT_EQ(panel->insGridList.size(), 2u);
    Frames(1);
    EXPECT_EQ(panel->insGridList.size(), 1u);
}

TEST_F(BoardMergeTest, MergingTheHighestLevelRaisesItAndAnnouncesTheHero) {
    OpenBoard({.maxHeroLv = 5, .tiles = {5, 5}});
    EXPECT_EQ(panel->heroBornLvNum, 0);
    Drag(TilePos(0), TilePos(1));
    Frames(2);
    const Date& date = GameDate::Instance().date;
    EXPECT_EQ(date.maxHeroLv, 6);
    EXPECT_EQ(date.chooseHeroLvNum, 6);
    EXPECT_EQ(StoredRecord().maxHeroLv, 6);
    EXPECT_TRUE(panel->newHeroPanel->activeSelf());
    EXPECT_EQ(panel->newPanelAnim->currentState(), "move");
    EXPECT_EQ(panel->heroBornLvNum, 1);
    EXPECT_EQ(panel->heroNeedGold, panel->myHeros.myHeroList[1].heroPrice);
    const auto levels = Reports(Http_OP::LEVEL);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(Field(levels[0], "level"), "6");
    EXPECT_EQ(recorder.Count("modelHeroChange"), 1);
    panel->NewHeroPaneClose();
    Frames(2);
    EXPECT_FALSE(panel->newHeroPanel->activeSelf());
    EXPECT_EQ(recorder.Count("FightEffect"), 1);
}

TEST_F(BoardMergeTest, MergeFarBelowTheHighestSometimesOffersThreeLevels) {
    // Level 2 with the highest at 7 (2 ≤ 7 − 3): a draw of 6 or more opens the offer.
    bool sawOffer = false, sawImmediate = false;
    for (uint64_t seed = 1; seed < 40 && !(sawOffer && sawImmediate); ++seed) {
        Restart();
        store->DeleteAll();
        OpenBoard({.maxHeroLv = 7, .tiles = {2, 2}});
        engine::Random::InitState(seed);
        auto& input = world->GetSystem<engine::InputSystem>();
        input.PointerDown(0, TilePos(0));
        Frames(2);
        input.PointerMove(0, TilePos(1));
        Frames(2);
        input.PointerUp(0, TilePos(1));
        Frames(1);
        const bool offer = NextDraw() >= 6;
        Frames(1);
        EXPECT_EQ(panel->adThreePanel->activeSelf(), offer) << seed;
        EXPECT_EQ(Levels(), std::vector<int>{offer ? 2 : 3}) << seed;
        // A waiting offer stores nothing until the player chooses.
        const std::vector<int> stored = offer ? std::vector<int>{2, 2} : std::vector<int>{3};
        EXPECT_EQ(StoredLevels(), stored) << seed;
        (offer ? sawOffer : sawImmediate) = true;
    }
    EXPECT_TRUE(sawOffer && sawImmediate);
}

TEST_F(BoardMergeTest, MergeNearTheHighestNeverOffers) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Restart();
        store->DeleteAll();
        OpenBoard({.maxHeroLv = 7, .tiles = {5, 5}});
        engine::Random::InitState(seed);
        Drag(TilePos(0), TilePos(1));
        Frames(2);
        EXPECT_FALSE(panel->adThreePanel->activeSelf()) << seed;
        EXPECT_EQ(Levels(), std::vector<int>{6}) << seed;
    }
}

TEST_F(BoardMergeTest, TopLevelTilesDoNotMerge) {
    const int top = GameDate::Instance().heroManager.MaxLevel() >= 0 ? 35 : 35;
    OpenBoard({.maxHeroLv = top, .tiles = {top, top}});
    Drag(TilePos(0), TilePos(1));
    Frames(2);
    EXPECT_EQ(Levels(), (std::vector<int>{top, top}));
    EXPECT_EQ(Sys::Instance().showInforStr, "敬请期待!");
}

// A drop that hides another hero (or lies on the sell zone, which keeps it) goes back at once,
// not with the release's two-second sort.
TEST_F(BoardMergeTest, DifferentLevelsDoNotMergeAndTheDroppedHeroGoesStraightBack) {
    OpenBoard({.maxHeroLv = 4, .tiles = {1, 2}});
    const glm::vec2 home = AnchorPos(0);
    Drag(TilePos(0), TilePos(1));
    Frames(2);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 2}));
    Frames(28);
    EXPECT_NEAR(glm::distance(TilePos(0), home), 0, 0.01);
}

TEST_F(BoardMergeTest, ReleaseNearTheSellZoneNeverMerges) {
    OpenBoard({.maxHeroLv = 4, .tiles = {4, 4}});  // the highest level: never sold either
    Tile(1)->transform->SetPosition(glm::vec3(SellZone() + glm::vec2(60, 60), 0));
    Drag(TilePos(0), TilePos(1), 6);
    Frames(2);
    EXPECT_EQ(Levels(), (std::vector<int>{4, 4}));
    EXPECT_EQ(GameDate::Instance().date.maxHeroLv, 4);
}

// The gold and the board are stored together the moment the tile is let go over the sell zone;
// only the hidden object lingers a fifth of a second.
TEST_F(BoardMergeTest, SellingPaysTheTablePriceAndStoresTheBoardInTheSameSave) {
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        Restart();
        store->DeleteAll();
        OpenBoard({.gold = 0, .maxHeroLv = 3, .tiles = {level, 3}});
        const double price = GameDate::Instance().heroManager.heroArray[level].price;
        engine::GameObject* sold = Tile(0);
        Drag(TilePos(0), SellZone());
        EXPECT_EQ(Gold(), price);
        EXPECT_EQ(StoredRecord().goldNum, price);
        EXPECT_EQ(StoredLevels(), std::vector<int>{3});
        EXPECT_EQ(Levels(), std::vector<int>{3});
        EXPECT_FALSE(sold->activeSelf());
        engine::Ref<engine::GameObject> lingering(sold);
        Frames(13);
        EXPECT_FALSE(lingering) << "the sold object is gone after a fifth of a second";
        EXPECT_EQ(StoredLevels(), std::vector<int>{3});
        const auto sales = Reports(Http_OP::PROP);
        ASSERT_EQ(sales.size(), 1u);
        EXPECT_EQ(Field(sales[0], "prop_source"), "System");
        EXPECT_EQ(recorder.Count("CoinFlyEffect"), 1);
        recorder.seen.clear();
    }
}

TEST_F(BoardMergeTest, TheHighestHeroIsNeverSoldAndLeavesTheSellZoneAtOnce) {
    OpenBoard({.gold = 0, .maxHeroLv = 3, .tiles = {3, 0}});
    const glm::vec2 home = AnchorPos(0);
    Drag(TilePos(0), SellZone());
    Frames(60);  // the glide home, long before the release's two-second sort
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Levels(), (std::vector<int>{3, 0}));
    EXPECT_NEAR(glm::distance(TilePos(0), home), 0, 0.01);
}

TEST_F(BoardMergeTest, SaleRemovesItsOwnTileWhileAnotherIsMergedMeanwhile) {
    OpenBoard({.gold = 0, .maxHeroLv = 3, .tiles = {0, 1, 1, 2}});
    engine::GameObject* keep = Tile(3);
    Drag(TilePos(0), SellZone(), 6);
    Frames(1);  // the release is resolved; a press before that would be ignored
    // Within the sale's 0.2 s, merge the two level-1 tiles; the sold object leaves meanwhile.
    auto& input = world->GetSystem<engine::InputSystem>();
    // The sold hero's place went to the last one (the level 2), so the level-1 pair is 1 and 2.
    const glm::vec2 from = TilePos(1), to = TilePos(2);
    input.PointerDown(0, from);
    Frames(20);
    input.PointerMove(0, to);
    Frames(2);
    input.PointerUp(0, to);
    Frames(3);
    EXPECT_EQ(Levels(), (std::vector<int>{2, 2}));
    EXPECT_EQ(StoredLevels(), (std::vector<int>{2, 2}));
    EXPECT_EQ(Tile(0), keep);
    EXPECT_EQ(Gold(), GameDate::Instance().heroManager.heroArray[0].price);
}

// The board keeps its shape: a merge empties the held hero's place, the last hero alone glides
// into it, and every other hero stays where it was.
TEST_F(BoardMergeTest, AMergeMovesOnlyTheLastHeroIntoTheGap) {
    OpenBoard({.maxHeroLv = 3, .tiles = {0, 1, 1, 2, 3}});
    std::vector<glm::vec2> before;
    for (int i = 0; i < 5; ++i) before.push_back(TilePos(i));
    engine::Ref<engine::GameObject> last(Tile(4));
    Drag(TilePos(1), TilePos(2));
    Frames(200);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 3, 2, 2}));
    EXPECT_EQ(Tile(1), last.get());
    EXPECT_NEAR(glm::distance(TilePos(1), before[1]), 0, 0.01) << "the last hero fills the gap";
    for (int i : {0, 2, 3})
        EXPECT_NEAR(glm::distance(TilePos(i), before[static_cast<size_t>(i)]), 0, 0.01) << i;
}

// A brisk player: one drag or purchase every half second for half a minute, each drag aimed at
// a hero of the same level where that hero is. Every such drop merges, and no two heroes share
// a slot for longer than half a second (the glide included).
TEST_F(BoardMergeTest, AtOneDragEveryHalfSecondEveryPairMergesAndNoHeroesStack) {
    OpenBoard({.gold = 1e9, .maxHeroLv = 11});
    auto& input = world->GetSystem<engine::InputSystem>();
    std::map<std::pair<const engine::GameObject*, const engine::GameObject*>, int> together;
    int longestTogether = 0;
    auto frame = [&] {
        Frames(1);
        const auto& tiles = panel->insGridList;
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                const engine::GameObject *a = tiles[i].get(), *b = tiles[j].get();
                if (!a || !b || !a->activeSelf() || !b->activeSelf()) continue;
                if (!a->CompareTag(FrameWork::tag::heroGrid) || !b->CompareTag(FrameWork::tag::heroGrid))
                    continue;
                const bool onOneSlot =
                    glm::distance(TilePos(static_cast<int>(i)), TilePos(static_cast<int>(j))) < 110;
                int& frames = together[{a, b}];
                frames = onOneSlot ? frames + 1 : 0;
                longestTogether = std::max(longestTogether, frames);
            }
    };
    auto pairOfOneLevel = [&]() -> std::pair<int, int> {
        const std::vector<int> levels = Levels();
        for (size_t i = 0; i < levels.size(); ++i)
            for (size_t j = i + 1; j < levels.size(); ++j)
                if (levels[i] == levels[j]) return {static_cast<int>(i), static_cast<int>(j)};
        return {-1, -1};
    };
    // Each half second: a purchase when the board runs low, and one drag of a pair.
    int drags = 0;
    for (int cycle = 0; cycle < 60; ++cycle) {
        if (panel->adThreePanel->activeSelf()) panel->AdThreeCancel();  // the plain merge
        panel->flyTime = 0;  // the gift stays parked: it would cover the heroes it flies over
        int frames = 0;
        if (panel->insGridList.size() < 6 || pairOfOneLevel().first < 0) {
            panel->HeroBorn();
            frame();
            ++frames;
        }
        const auto [held, target] = pairOfOneLevel();
        if (held >= 0) {
            ++drags;
            const size_t before = panel->insGridList.size();
            engine::Ref<engine::GameObject> aimedAt(Tile(target));
            const glm::vec2 from = TilePos(held);
            input.PointerDown(0, from);
            frame();
            glm::vec2 at = from;
            for (int f = 1; f <= 18; ++f) {
                const glm::vec2 goal = aimedAt ? glm::vec2(aimedAt->transform->position()) : at;
                at = glm::mix(from, goal, static_cast<float>(f) / 18.0f);
                input.PointerMove(0, at);
                frame();
            }
            input.PointerUp(0, at);
            for (int f = 0; f < 3; ++f) frame();
            frames += 22;
            EXPECT_EQ(panel->insGridList.size(), before - 1) << "drag " << drags << " did not merge";
        }
        for (; frames < 30; ++frames) frame();
    }
    EXPECT_GT(drags, 40);
    EXPECT_LE(longestTogether, 30) << "frames two heroes lay on one slot";
}

}  // namespace
