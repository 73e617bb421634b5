// Sys: the number format, the pool, the panel cache, the screen-shape adaptations and the
// entry for missing gold or grenades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/KeepString.h"
#include "game/ui/BeginUI.h"

namespace {

class SysTest : public GameFixture {
  protected:
    SysTest() {
        world->RegisterTemplate("little/thing", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject("thing", parent);
        });
        world->RegisterTemplate("UI/somePanel", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject<engine::RectTransform>("somePanel", parent);
        });
        world->RegisterTemplate("UI/otherPanel", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject<engine::RectTransform>("otherPanel", parent);
        });
        world->RegisterTemplate("UI/inforShow", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject<engine::RectTransform>("inforShow", parent);
        });
        world->RegisterTemplate("UI/needMoreAdPanel", [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject<engine::RectTransform>("needMoreAdPanel", parent);
        });
    }
    // The aspect (height over width) is static state of Canvas and would outlive the test, so it
    // goes back to 16:9, the shape at which the adaptations change nothing.
    ~SysTest() override { engine::Canvas::SetScreenAspect(16.0f / 9.0f); }
    Sys& sys() { return Sys::Instance(); }
};

TEST_F(SysTest, NumToStringShowsOneDecimalAndTheGroupSuffix) {
    const auto& rows = sys().numstrs.numStrArray;
    ASSERT_GE(rows.size(), 11u) << "suffixes up to 10^30 are shipped";
    const std::string s1 = rows[1].numString, s2 = rows[2].numString, s10 = rows[10].numString;
    struct Case {
        std::string in, out;
    };
    // Digits are grouped in threes from the right; the number of groups after the first picks the
    // suffix row, and the decimal is the next digit, cut off and not rounded. "12345" splits into
    // 12 and 345, which gives 12.3 with row 1; "999999" stays 999.9 and does not become 1.0 of the
    // next row. A one with thirty zeros has ten groups after its first digit, hence row 10.
    const std::vector<Case> cases = {
        {"0", "0"},
        {"100", "100"},
        {"999", "999"},
        {"1000", "1.0" + s1},
        {"12345", "12.3" + s1},
        {"123456", "123.4" + s1},
        {"999999", "999.9" + s1},
        {"1234567", "1.2" + s2},
        {"1000000000000000000000000000000", "1.0" + s10},
    };
    for (const Case& c : cases) EXPECT_EQ(sys().NumToString(c.in), c.out) << c.in;
}

TEST_F(SysTest, NumToStringKeepsDigitsPastTheLastSuffix) {
    const size_t rows = sys().numstrs.numStrArray.size();
    // With 11 rows this is 34 nines: eleven groups follow the first digit, but the last row index
    // is 10. With no suffix to use, the text must come back whole and uncut.
    const std::string huge(3 * rows + 1, '9');  // one group beyond the table
    EXPECT_EQ(sys().NumToString(huge), huge);
}

TEST_F(SysTest, GetHandsOutTheOldestOnlyWhenTwoOrMoreWait) {
    engine::Transform* father = world->CreateGameObject("father")->transform;
    struct Case {
        int waiting;
        bool reused;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {1, false}, {2, true}, {3, true}}) {
        // Without this the objects of the previous row would still wait, and c.waiting would no
        // longer be the real count.
        sys().PoolClear();
        std::vector<engine::GameObject*> pooled;
        for (int i = 0; i < c.waiting; ++i) {
            pooled.push_back(world->Instantiate("little/thing"));
            sys().Recycle("thing", pooled.back());
        }
        engine::GameObject* got = sys().Get("thing", "little/thing", father);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->transform->parent(), father);
        if (c.reused) {
            EXPECT_EQ(got, pooled.front()) << c.waiting << " waiting: the oldest comes out";
            // Recycle switched the object off and Get leaves it so, while a newly instantiated
            // object is active. Other tests use this difference to tell a fresh copy from a pooled
            // one.
            EXPECT_FALSE(got->activeSelf()) << "the caller activates it";
            EXPECT_EQ(sys().recyclePool["thing"].size(), static_cast<size_t>(c.waiting - 1));
        } else {
            EXPECT_TRUE(std::find(pooled.begin(), pooled.end(), got) == pooled.end())
                << c.waiting << " waiting";
            EXPECT_TRUE(got->activeSelf());
        }
    }
}

TEST_F(SysTest, RecycleCreatesTheQueueAndDeactivates) {
    engine::GameObject* a = world->Instantiate("little/thing");
    sys().Recycle("never seen", a);
    // The count is checked before the subscript below, because operator[] would itself create an
    // empty queue for a missing key.
    ASSERT_EQ(sys().recyclePool.count("never seen"), 1u);
    EXPECT_EQ(sys().recyclePool["never seen"].size(), 1u);
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(SysTest, GetReplacesAPooledObjectThatWasDestroyed) {
    // Two objects are needed: with one waiting, Get makes a new object anyway and never comes to
    // the destroyed entry at the front.
    sys().Reload("thing", "little/thing", nullptr);
    sys().Reload("thing", "little/thing", nullptr);
    engine::GameObject* oldest = sys().recyclePool["thing"].front().get();
    world->Destroy(oldest);
    Frames(1);
    engine::GameObject* got = sys().Get("thing", "little/thing", nullptr);
    ASSERT_NE(got, nullptr);
    // The second object still waits in the pool, switched off. An active result shows that the
    // dead front entry was replaced by a new instance, not skipped in favour of the next one.
    EXPECT_TRUE(got->activeSelf()) << "a fresh copy";
}

TEST_F(SysTest, PoolClearForgetsButDestroysNothing) {
    sys().Reload("thing", "little/thing", nullptr);
    // The Ref is taken before the clear, since the pool entry that leads to the object is gone
    // afterwards. A Ref turns false once its object is destroyed, so the frame below gives any
    // pending destruction time to show.
    engine::Ref<engine::GameObject> kept(sys().recyclePool["thing"].front().get());
    sys().CreatePanel("somePanel", world->CreateGameObject("menu")->transform);
    sys().PoolClear();
    EXPECT_TRUE(sys().recyclePool.empty());
    EXPECT_TRUE(sys().insPrefbs.empty());
    Frames(1);
    EXPECT_TRUE(kept);
}

TEST_F(SysTest, CreatePanelShowsOnceAndReshowsTheSameObjectOnTop) {
    engine::GameObject* parent = world->CreateGameObject<engine::RectTransform>("beginUIParent");
    sys().CreatePanel("somePanel", parent->transform);
    engine::GameObject* panel = sys().insPrefbs["somePanel"].get();
    ASSERT_NE(panel, nullptr);
    sys().CreatePanel("somePanel", parent->transform);
    EXPECT_EQ(parent->transform->childCount(), 1) << "an active panel is left alone";

    // The replacing depends on the parent's name, beginUIParent. Opening the second panel hides
    // the first but keeps it in insPrefbs, so showing it again reuses the same object and moves it
    // to the last child position, where it draws over its siblings.
    sys().CreatePanel("otherPanel", parent->transform);
    EXPECT_FALSE(panel->activeSelf()) << "under beginUIParent panels replace one another";
    sys().CreatePanel("somePanel", parent->transform);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(sys().insPrefbs["otherPanel"]->activeSelf());
    EXPECT_EQ(parent->transform->GetChild(parent->transform->childCount() - 1), panel->transform);
}

TEST_F(SysTest, PanelsElsewhereOpenOverWhatIsShown) {
    // Same calls as in the test before, but under a parent with another name, so the first panel
    // stays active beneath the second.
    engine::GameObject* menu = world->CreateGameObject<engine::RectTransform>("beingUI");
    sys().CreatePanel("somePanel", menu->transform);
    sys().CreatePanel("otherPanel", menu->transform);
    EXPECT_TRUE(sys().insPrefbs["somePanel"]->activeSelf());
    EXPECT_TRUE(sys().insPrefbs["otherPanel"]->activeSelf());
}

TEST_F(SysTest, NarrowScreensStretchPanelsAndGrids) {
    struct Case {
        float heightOverWidth;
        float heightFactor;
    };
    // The factor is height over width times 9/16: 19.5/9 * 0.5625 = 1.21875, so a height of 800
    // becomes 975. For 4:3 the product is 0.75, but sizes are never shrunk, so the expected factor
    // stays 1.
    for (const Case& c :
         std::vector<Case>{{16.0f / 9.0f, 1.0f}, {4.0f / 3.0f, 1.0f}, {19.5f / 9.0f, 1.21875f}}) {
        engine::Canvas::SetScreenAspect(c.heightOverWidth);
        engine::GameObject* panel = world->CreateGameObject<engine::RectTransform>("panel");
        auto* rect = static_cast<engine::RectTransform*>(panel->transform);
        rect->sizeDelta = {400, 800};
        sys().HeighChange(rect);
        EXPECT_NEAR(rect->size().y, 800 * c.heightFactor, 0.01f) << c.heightOverWidth;
        EXPECT_FLOAT_EQ(rect->size().x, 400);

        auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {100, 200};
        grid->spacing = {20, 30};
        sys().GridGroupChange(grid);
        // For d = 1.21875 the cell becomes 121.875 by 253.75, the extra 10 being a fixed addition
        // to the height. Horizontal spacing shrinks by the fourth power of d, from 20 to about
        // 9.07, while vertical spacing grows to about 36.6.
        const float d = c.heightFactor;
        const bool changed = d > 1.0f;
        EXPECT_NEAR(grid->cellSize.x, changed ? 100 * d : 100, 0.01f);
        EXPECT_NEAR(grid->cellSize.y, changed ? 200 * d + 10 : 200, 0.01f);
        EXPECT_NEAR(grid->spacing.x, changed ? 20 / (d * d * d * d) : 20, 0.01f);
        EXPECT_NEAR(grid->spacing.y, changed ? 30 * d : 30, 0.01f);
    }
}

// Three or four columns widened by the full height factor would leave a 20:9 or 21:9 screen
// (the canvas stays 1080 wide); they widen only while the row fits with 40 pixels each side.
TEST_F(SysTest, TallScreensWidenGridCellsOnlyWhileTheRowStaysOnScreen) {
    struct Case {
        float heightOverWidth;
        int columns;
        glm::vec2 cell;
        float cellWidth;  // expected
    };
    const float d20 = 20.0f / 9.0f * 0.5625f, d21 = 21.0f / 9.0f * 0.5625f;
    // The limit of 1000 is 1080 less 40 on each side. At 20:9 d is 1.25 and the spacing falls to
    // 8.192, so three cells share 1000 - 16.384 and get about 327.9 each; the full factor would
    // make them 400 and the row over 1200. In the last row that share is below the authored 340,
    // so 340 stays.
    for (const Case& c : std::vector<Case>{
             {20.0f / 9.0f, 3, {320, 410}, (1000 - 2 * 20 / (d20 * d20 * d20 * d20)) / 3},
             {21.0f / 9.0f, 3, {320, 410}, (1000 - 2 * 20 / (d21 * d21 * d21 * d21)) / 3},
             {21.0f / 9.0f, 4, {220, 220}, (1000 - 3 * 20 / (d21 * d21 * d21 * d21)) / 4},
             {20.0f / 9.0f, 2, {200, 200}, 200 * d20},  // narrow grids still widen fully
             {20.0f / 9.0f, 3, {340, 100}, 340},        // never narrower than authored
         }) {
        engine::Canvas::SetScreenAspect(c.heightOverWidth);
        engine::GameObject* panel = world->CreateGameObject<engine::RectTransform>("grid");
        auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = c.columns;
        grid->cellSize = c.cell;
        grid->spacing = {20, 20};
        sys().GridGroupChange(grid);
        const float d = c.heightOverWidth * 0.5625f;
        EXPECT_NEAR(grid->cellSize.x, c.cellWidth, 0.01f) << c.heightOverWidth << " " << c.columns;
        EXPECT_NEAR(grid->cellSize.y, c.cell.y * d + 10, 0.01f);
        const float row = static_cast<float>(c.columns) * grid->cellSize.x +
                          static_cast<float>(c.columns - 1) * grid->spacing.x;
        // A grid authored wider than 1000 may keep its width, so the bound is the larger of the
        // two. The last case ends at 3 * 340 + 16.384, about 1036.
        const float authored =
            static_cast<float>(c.columns) * c.cell.x + static_cast<float>(c.columns - 1) * grid->spacing.x;
        EXPECT_LE(row, std::max(1000.0f, authored) + 0.01f);
    }
}

TEST_F(SysTest, LocalTimeComesFromTheDeviceClock) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 is March and GetMonth must
    // give 3. The -1 in tm_isdst lets mktime work out daylight saving itself, which keeps the hour
    // right in any time zone.
    when.tm_year = 2031 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    clock.Set(std::chrono::system_clock::from_time_t(std::mktime(&when)));
    EXPECT_EQ(sys().GetYear(), 2031);
    EXPECT_EQ(sys().GetMonth(), 3);
    EXPECT_EQ(sys().GetDay(), 4);
    EXPECT_EQ(sys().GetHour(), 5);
    EXPECT_EQ(sys().GetHttpData(), "2031-03-04 05:06:07");
    EXPECT_EQ(sys().GetTodayText(), "2031-03-04 00:00:00");
}

// Stored claim and reward times come from a file anyone can edit: a year the clock cannot hold,
// or one whose distance from now would overflow it, reads as no time at all.
TEST_F(SysTest, FarStoredDatesReadAsMissing) {
    struct Case {
        const char* text;
        bool readable;
    };
    // A 64-bit count of nanoseconds reaches about 292 years either side of 1970. The year 2263 is
    // past that end, while 1700 fits the clock itself but lies more than 292 years before any
    // present after 1992, so the subtraction would overflow.
    const std::vector<Case> cases = {
        {"2031-03-04 05:06:07", true},  {"1900-01-01 00:00:00", true},  {"2199/12/31 23:59:59", true},
        {"2263-01-01 00:00:00", false}, {"2300-06-01 12:00:00", false}, {"9999-12-31 23:59:59", false},
        {"1677-12-31 23:59:59", false}, {"1700-01-01 00:00:00", false}, {"0000-01-01 00:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Sys::ParseHttpData(c.text).has_value(), c.readable);
        // A claim time that cannot be read never locks the calendar.
        if (!c.readable) EXPECT_TRUE(BeginUI::ShouldOfferSignIn(0, 3, c.text, Sys::Now()));
    }
}

TEST_F(SysTest, MissingGoldOrGrenadesOffersAVideoUntilFiveAreTakenToday) {
    store->SetString(KeepString::keepStr, Date{}.ToJson());  // not a first launch: tables load
    GameDate::Instance();
    const auto& shops = GameDate::Instance().shops.shopArray;
    ASSERT_GE(shops.size(), 2u);
    struct Case {
        int type;
        int videosToday;  // -1: no key
        bool offer;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {1, -1, true, ""},           {1, 4, true, ""}, {1, 5, false, "金币不足！"}, {2, 0, true, ""},
        {2, 9, false, "手雷不足！"},
    };
    for (const Case& c : cases) {
        // The panel cache still has entries from the row before, whose parent was destroyed.
        // Clearing it makes each row open its panel anew under its own parent.
        sys().PoolClear();
        sys().showInforStr.clear();
        engine::GameObject* parent = world->CreateGameObject<engine::RectTransform>("uiParent");
        const int row = c.type == 1 ? 0 : 1;
        // The counter's key starts with today's date at midnight, so the count starts afresh each
        // day. Type 1 reads the first shop row and type 2 the second.
        const std::string key = sys().GetTodayText() + KeepString::shopStr + std::to_string(shops[row].id);
        // Both rows of the table for one type can share a key, so it is removed first; a
        // videosToday of -1 then really means that no count is stored, which must read as none
        // taken.
        store->DeleteKey(key);
        if (c.videosToday >= 0) store->SetInt(key, c.videosToday);
        sys().NeedMoreGoldOrHandBoom(parent->transform, c.type);
        EXPECT_EQ(sys().needMoreType, c.type);
        ASSERT_EQ(parent->transform->childCount(), 1) << "type " << c.type << " videos " << c.videosToday;
        engine::GameObject* shown = parent->transform->GetChild(0)->gameObject;
        EXPECT_EQ(shown->name, c.offer ? "needMoreAdPanel" : "inforShow");
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_EQ(sys().showInforStr, c.refusal);
        world->Destroy(parent);
        Frames(1);
    }
}

TEST_F(SysTest, OtherNeedTypesDoNothing) {
    engine::GameObject* parent = world->CreateGameObject<engine::RectTransform>("uiParent");
    sys().NeedMoreGoldOrHandBoom(parent->transform, 3);
    EXPECT_EQ(parent->transform->childCount(), 0);
}

}  // namespace
