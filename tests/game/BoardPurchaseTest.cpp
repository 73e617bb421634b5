// Buying heroes on the merge board: the rising price, the free slot, the full board, missing
// gold, loading and storing the board, the sort from the last slot and the glide.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "engine/core/Time.h"
#include "game/board/BoardRules.h"
#include "game/data/HeroManager.h"
#include "game/data/MyHeros.h"
#include "game/services/NeedMorePanel.h"

namespace {

TEST(BoardPrice, RisesByIdSquaredTimesTwoPerPurchaseInSinglePrecision) {
    struct Case {
        double base;
        int id;
        int bought;
        double price;
    };
    // The expected price is base + id² × 2 × bought, where bought counts earlier purchases, so 0
    // gives the base itself. For id 3 and three purchases, 9 × 2 × 3 = 54 joins 100 to make 154.
    // In the last case floats lie 8 apart, and 100663308 is midway between two of them. The tie
    // goes to the even one, 100663312, so the sum ends in 412, where double arithmetic throughout
    // would give 408.
    const Case cases[] = {
        {100, 3, 0, 100},
        {100, 3, 3, 154},  // 100 + 9 × 6
        {100, 3, 4, 172},
        {100, 1, 1, 102},
        {900, 3, 2, 936},
        // 9 × 11184812 = 100663308 is not a float; the product rounds to 100663312 before
        // it joins the double base.
        {100, 3, 5592406, 100663412},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::HeroPrice(c.base, c.id, c.bought), c.price)
            << "base " << c.base << " id " << c.id << " bought " << c.bought;
}

TEST(BoardPrice, OfferedLevelIsFiveBelowTheHighestNeverBelowZero) {
    // The pairs 4, 5 and 6 straddle the clamp: 4 − 5 would be negative and becomes 0, 5 reaches 0
    // without clamping, and 6 gives the first level above it.
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 0}, {6, 1}, {10, 5}, {35, 30}};
    for (auto [highest, offered] : cases)
        EXPECT_EQ(BoardRules::OfferedLevel(highest, 36), offered) << highest;
}

TEST(BoardPrice, StoredListGrowsWithTheTableAndKeepsItsEntries) {
    HeroManager table;
    for (int i = 0; i < 5; ++i) table.heroArray.push_back(Hero{.id = i + 1, .price = 100.0 * (i + 1)});
    MyHeros list;
    // These prices differ from the table's 100 and 200 for the same rows, so an entry overwritten
    // while the list grows would show up in the checks below.
    list.myHeroList = {{1, 1, 55}, {2, 2, 66}};
    EXPECT_TRUE(BoardRules::ExtendPriceList(list, table));
    ASSERT_EQ(list.myHeroList.size(), 5u);
    EXPECT_EQ(list.myHeroList[0].heroPrice, 55);
    EXPECT_EQ(list.myHeroList[1].heroPrice, 66);
    EXPECT_EQ(list.myHeroList[4].id, 5);
    EXPECT_EQ(list.myHeroList[4].heroPrice, 500);
    // The return value reports whether rows were added. The list now has as many entries as the
    // table, so a second call changes nothing.
    EXPECT_FALSE(BoardRules::ExtendPriceList(list, table));  // nothing left to add
}

class BoardPurchaseTest : public BoardFixture {
  protected:
    // at() throws for a level outside the table, where operator[] would read past its end.
    double HeroPrice(int level) const { return GameDate::Instance().heroManager.heroArray.at(level).price; }
};

TEST_F(BoardPurchaseTest, FirstStartHasNoTilesAndOffersLevelZeroAtItsTablePrice) {
    OpenBoard();
    EXPECT_TRUE(panel->insGridList.empty());
    EXPECT_EQ(panel->heroBornLvNum, 0);
    EXPECT_EQ(panel->heroNeedGold, HeroPrice(0));
    // Opening an empty board stores the price list but writes no board entry.
    EXPECT_FALSE(store->HasKey(KeepString::gridInforStr));
    EXPECT_TRUE(store->HasKey(KeepString::heroInforStr));
    // The label counts from one while levels count from zero, so level 0 reads LV.1.
    EXPECT_EQ(panel->bornHeroText[0]->text, "LV.1");
    for (const auto& slot : panel->grids) EXPECT_FALSE(slot->gameObject->activeSelf());
}

TEST_F(BoardPurchaseTest, ThreePurchasesInARowRaiseThePriceEachTime) {
    struct Case {
        int maxHeroLv;
        int offered;
    };
    for (Case c : {Case{0, 0}, Case{7, 2}}) {
        SCOPED_TRACE(c.maxHeroLv);
        Restart();
        // What was stored outlives Restart, including the purchase counters, so without emptying
        // the store here the second case would begin with the first one's record and tiles.
        store->DeleteAll();
        OpenBoard({.gold = 1e6, .maxHeroLv = c.maxHeroLv});
        const MyHero& entry = panel->myHeros.myHeroList.at(c.offered);
        double gold = Gold();
        for (int k = 0; k < 3; ++k) {
            // The list entry keeps its base price throughout; the rise comes from the purchase
            // count alone. For level 0, with base 100 and id 1, the three purchases cost 100, 102
            // and 104.
            const double price = entry.heroPrice + entry.id * entry.id * 2.0 * k;
            EXPECT_EQ(panel->heroNeedGold, price) << k;
            panel->HeroBorn();
            gold -= price;
            EXPECT_EQ(Gold(), gold);
            // Purchases are counted under a separate key for each level, formed by appending the
            // level number to the common prefix.
            EXPECT_EQ(store->GetInt(KeepString::heroUpStr + std::to_string(c.offered)), k + 1);
        }
        EXPECT_EQ(Levels(), std::vector<int>(3, c.offered));
        EXPECT_EQ(StoredLevels(), Levels());
        EXPECT_EQ(StoredRecord().goldNum, gold);
        const auto spent = Reports(Http_OP::PROP);
        ASSERT_EQ(spent.size(), 3u);
        // Index 1 is the second purchase (k = 1), the first whose price includes a rise, so a
        // report carrying the bare base price would fail here.
        EXPECT_EQ(Field(spent[1], "prop_type"), "0");
        EXPECT_EQ(Field(spent[1], "prop_source"), "Consume");
        EXPECT_EQ(Field(spent[1], "prop_num"),
                  fmt::format("{:.0f}", entry.heroPrice + entry.id * entry.id * 2.0));
    }
}

TEST_F(BoardPurchaseTest, GoldExactlyEqualToThePriceBuys) {
    // Together with the 99 gold of the shortage test below, this fixes the boundary: a balance
    // equal to the price is enough, and one less is not.
    OpenBoard({.gold = 100});
    panel->HeroBorn();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Levels(), std::vector<int>{0});
    EXPECT_EQ(panel->heroNeedGold, 102);
}

TEST_F(BoardPurchaseTest, FullBoardOnlySaysThereIsNoRoomWhateverTheGold) {
    // The run with no gold shows the order of the checks. Room is tested before the price,
    // otherwise this press would open the gold offer instead of giving the message.
    for (double gold : {1e6, 0.0}) {
        SCOPED_TRACE(gold);
        Restart();
        store->DeleteAll();
        OpenBoard({.gold = gold, .tiles = std::vector<int>(12, 0)});
        // Cleared after the board is open, so the text checked below can come only from the
        // purchase attempt.
        Sys::Instance().showInforStr.clear();
        panel->HeroBorn();
        EXPECT_EQ(Sys::Instance().showInforStr, "空间不足!");
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(panel->insGridList.size(), 12u);
        EXPECT_EQ(world->FindObjectOfType<NeedMorePanel>(), nullptr);
    }
}

TEST_F(BoardPurchaseTest, ShortOfGoldOpensTheGoldOfferAndPaysNothing) {
    OpenBoard({.gold = 99});
    panel->HeroBorn();
    Frames(2);
    EXPECT_EQ(Gold(), 99);
    EXPECT_TRUE(panel->insGridList.empty());
    auto* offer = world->FindObjectOfType<NeedMorePanel>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Sys::Instance().needMoreType, 1);
    // The offer is placed beside the board panel, under the same parent, not inside the board.
    EXPECT_EQ(offer->transform->parent(), panel->transform->parent());
}

// An edited record may hold any number of tiles: the surplus is sold back in one change and
// one report, so even a hundred thousand of them open the board at once.
TEST_F(BoardPurchaseTest, AnOverfullBoardLoadsAsTwelveWithTheSurplusSoldBackInOneGo) {
    for (size_t surplus : {2, 100'000 - 12}) {
        SCOPED_TRACE(surplus);
        Restart();
        store->DeleteAll();
        std::vector<int> stored(12, 0);
        // Levels 3 and 5 alternate and both surplus sizes are even, so the refund is a whole
        // number of pairs: one pair for 2 tiles, 49994 pairs for 99988.
        for (size_t i = 0; i < surplus; ++i) stored.push_back(i % 2 ? 5 : 3);
        OpenBoard({.gold = 10, .tiles = stored});
        EXPECT_EQ(panel->insGridList.size(), 12u);
        // The first twelve stored tiles, all of level 0, are the ones kept; the surplus is taken
        // from the end of the list.
        EXPECT_EQ(StoredLevels(), std::vector<int>(12, 0));
        const double refund = static_cast<double>(surplus / 2) * (HeroPrice(3) + HeroPrice(5));
        EXPECT_EQ(Gold(), 10 + refund);
        EXPECT_EQ(StoredRecord().goldNum, Gold());
        const auto refunds = Reports(Http_OP::PROP);
        ASSERT_EQ(refunds.size(), 1u);
        EXPECT_EQ(Field(refunds[0], "prop_type"), "1");
        EXPECT_EQ(Field(refunds[0], "prop_source"), "System");
        EXPECT_EQ(Field(refunds[0], "prop_num"), fmt::format("{}", static_cast<long long>(refund)));
        EXPECT_EQ(recorder.Count("headInforRead"), 1);
        auto board = GridInfors::FromJson(store->GetString(KeepString::gridInforStr));
        // The stored slot numbers must run from 0 to 11 in list order after the surplus has gone.
        for (int j = 0; j < 12; ++j) EXPECT_EQ(board.value->gridList[j].gridNum, j);
    }
}

TEST_F(BoardPurchaseTest, TilesFillTheSlotsFromTheLastAndRestOnTheirAnchors) {
    OpenBoard();
    for (int i = 0; i < 3; ++i) panel->HeroBorn();
    Frames(60);
    // Three tiles occupy slots 11, 10 and 9, in order of purchase, and the empty slots stay
    // inactive. Tile j therefore belongs to slot 11 − j, which the next loop checks.
    for (int s = 0; s < 12; ++s) EXPECT_EQ(panel->grids[s]->gameObject->activeSelf(), s >= 9) << s;
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(panel->insGridList[j]->GetComponent<HeroGrid>()->targetFather.get(),
                  HeroGrid::AnchorOf(panel->grids[11 - j].get()));
        EXPECT_NEAR(glm::distance(TilePos(j), AnchorPos(j)), 0, 0.01) << j;
        EXPECT_EQ(Tile(j)->name, "0");
        EXPECT_EQ(Tile(j)->CompareTag("heroGrid"), true);
    }
}

TEST_F(BoardPurchaseTest, DistantTileGlidesAt1200PixelsPerSecondAndNearOneSnaps) {
    struct Case {
        float offset;
        // The bounds allow for frame rounding: 400 px at 1200 px per second take a third of a
        // second, or 20 frames at 60 per second. The 100 px taken off are the stretch within which
        // a tile jumps to its anchor.
        int minFrames, maxFrames;  // frames from the sort's message to the tile resting
    };
    // 500 px: (500 − 100) / 1200 s ≈ 20 frames; 80 px snaps with the message.
    for (Case c : {Case{500, 19, 22}, Case{80, 0, 1}}) {
        SCOPED_TRACE(c.offset);
        Restart();
        store->DeleteAll();
        OpenBoard({.tiles = {0}});
        // Forgets messages recorded while the board was opening, so the wait below ends on the
        // sort requested here.
        recorder.seen.clear();
        Tile(0)->transform->SetPosition(glm::vec3(AnchorPos(0) + glm::vec2(0, -c.offset), 0));
        panel->GridSort(0.1f);
        const int sortFrames = FramesUntil([&] { return recorder.Count("GridBeginSort") > 0; });
        ASSERT_GT(sortFrames, 0);
        // A near tile may already rest when the message is seen; it then counts as 0 without
        // running further frames.
        const int frames = glm::distance(TilePos(0), AnchorPos(0)) < 0.01f
                               ? 0
                               : FramesUntil([&] { return glm::distance(TilePos(0), AnchorPos(0)) < 0.01f; });
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

// Requests within a pending delay make one sort, at the earliest time any of them asked for:
// a later request never puts the glide off.
TEST_F(BoardPurchaseTest, SortsWithinTheDelayPostOneMessageAtTheEarliestTimeAsked) {
    struct Case {
        // Expected times run from the first request. A second request of 0.3 s made at 0.1 s falls
        // due at 0.4 s and beats a pending 2.0 s, while one of 2.0 s falls due at 2.1 s and loses
        // to a pending 0.3 s.
        float first, second, expected;  // the second asked 0.1 s after the first
    };
    for (Case c : {Case{0.3f, 0.3f, 0.3f}, Case{2.0f, 0.3f, 0.4f}, Case{0.3f, 2.0f, 0.3f}}) {
        SCOPED_TRACE(c.second);
        Restart();
        store->DeleteAll();
        OpenBoard();
        recorder.seen.clear();
        panel->GridSort(c.first);
        Frames(6);
        panel->GridSort(c.second);
        const int frames = FramesUntil([&] { return recorder.Count("GridBeginSort") > 0; });
        // The count starts after the second request, so the 6 frames run before it are added back.
        // The tolerance is two and a half frames.
        EXPECT_NEAR((frames + 6) / 60.0, c.expected, 2.5 / 60);
        // Another 2.5 s passes the latest moment either request could fall due, 2.1 s, so a second
        // message would be caught.
        Frames(150);
        EXPECT_EQ(recorder.Count("GridBeginSort"), 1);
    }
}

TEST_F(BoardPurchaseTest, ReopeningDoesNotReloadAndTheBoardSurvivesARestart) {
    OpenBoard();
    for (int i = 0; i < 4; ++i) panel->HeroBorn();
    panel->gameObject->SetActive(false);
    Frames(2);
    Sys::Instance().CreatePanel("UpLvPanel", uiParent->transform);
    Frames(40);
    // Four tiles, not eight: showing the panel again must not add the stored tiles to those it
    // already holds.
    EXPECT_EQ(panel->insGridList.size(), 4u);

    Restart();
    // No tiles are passed in, so the four that appear come from the store.
    OpenBoard({.gold = Gold(), .maxHeroLv = 0});
    EXPECT_EQ(Levels(), std::vector<int>(4, 0));
    // Four purchases of level 0 give 100 + 1² × 2 × 4 = 108.
    EXPECT_EQ(panel->heroNeedGold, 108);  // the counter of the offered level came back too
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(glm::distance(TilePos(j), AnchorPos(j)), 0, 0.01) << j;
}

// One value that cannot be read costs that tile its level, not the player the board.
TEST_F(BoardPurchaseTest, ATileValueThatCannotBeReadResetsThatValueOnly) {
    // The first tile has no readable level and falls back to 0, the bare 7 is not a tile and is
    // dropped, and the last keeps its level 2 although its slot number is unreadable.
    store->SetString(
        KeepString::gridInforStr,
        R"({"gridList":[{"gridNum":0,"heroImage":"3","heroLv":null},7,)"
        R"({"gridNum":1,"heroImage":"4","heroLv":4},{"gridNum":"x","heroImage":"2","heroLv":2}]})");
    OpenBoard({.maxHeroLv = 6});
    EXPECT_EQ(Levels(), (std::vector<int>{0, 4, 2}));
    EXPECT_EQ(StoredLevels(), Levels());
    // The object's name follows the repaired level, not the "3" still stored as its image.
    EXPECT_EQ(Tile(0)->name, "0");
}

// A stored price no table could hold once made gold infinite: saved as null, it cost the player
// the whole record and the stage reached. Such a price is taken from the table again.
TEST_F(BoardPurchaseTest, AStoredPriceOutOfRangeIsTakenFromTheTableAndGoldStaysFinite) {
    // Two prices are negative, one is finite but absurd, and 1e400 exceeds what a double can hold,
    // which is why the prices are spliced into the JSON as text.
    for (const char* price : {"-1e308", "-5", "1e300", "1e400"}) {
        SCOPED_TRACE(price);
        Restart();
        store->DeleteAll();
        store->SetString(
            KeepString::heroInforStr,
            std::string(R"({"myHeroList":[{"id":1,"heroImageId":1,"heroPrice":)") + price + "}]}");
        OpenBoard({.gold = 1e5});
        // A stage other than a new record's is saved first, so losing the record on restart would
        // be noticed.
        GameDate::Instance().date.nowLv = 4;
        GameDate::Instance().SaveInfor();
        EXPECT_EQ(panel->myHeros.myHeroList.at(0).heroPrice, HeroPrice(0));
        panel->HeroBorn();
        // Two purchases matter for −1e308: paying it twice would add 2e308, beyond the largest
        // double of about 1.8e308, whereas one would still leave a finite balance.
        panel->HeroBorn();
        EXPECT_LT(Gold(), 1e5);
        Restart();
        GameDate& data = GameDate::Instance();
        EXPECT_TRUE(std::isfinite(data.date.goldNum));
        EXPECT_LT(data.date.goldNum, 1e5);
        EXPECT_EQ(data.date.nowLv, 4) << "the record was kept";
        EXPECT_FALSE(store->HasKey(GameDate::kUnreadableKey));
    }
}

TEST_F(BoardPurchaseTest, StoredPriceListGainsTheLevelsTheTableAdded) {
    MyHeros shortList;
    shortList.myHeroList = {{1, 1, 77}, {2, 2, 88}};
    store->SetString(KeepString::heroInforStr, shortList.ToJson());
    // A highest level of 10 offers level 5, which lies beyond the two stored entries, so its price
    // can come only from the added rows.
    OpenBoard({.maxHeroLv = 10});
    const auto& rows = GameDate::Instance().heroManager.heroArray;
    ASSERT_EQ(panel->myHeros.myHeroList.size(), rows.size());
    EXPECT_EQ(panel->myHeros.myHeroList[0].heroPrice, 77);
    EXPECT_EQ(panel->myHeros.myHeroList[1].heroPrice, 88);
    EXPECT_EQ(panel->heroNeedGold, rows[5].price);  // offered level 5 now has its own price
    // The extended list is also written back at opening, with the old prices intact.
    auto stored = MyHeros::FromJson(store->GetString(KeepString::heroInforStr));
    EXPECT_EQ(stored.value->myHeroList.size(), rows.size());
    EXPECT_EQ(stored.value->myHeroList[0].heroPrice, 77);
}

}  // namespace
