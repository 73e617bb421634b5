// The shop: video rewards, their daily limits and five-minute cool-downs on the device clock,
// and gold packs through the purchase dialog.
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "game/services/PurchaseDialog.h"
#include "game/ui/ShopPanel.h"
#include "tests/game/MenuFixture.h"

namespace {

// Opens the shop in the menu scene, taps offers by name and compares gold, grenades, reports and
// the visible texts before and after. Each video offer depends on two stored values: a count under
// a dated key, and an undated ShopString entry that is absent until a video has been watched.
// Tests clear or preset these to choose the state in which the panel opens. Time moves in two
// ways, through Frames for the running countdown and through AdvanceClock for time that passes
// while the shop is hidden.
class ShopTest : public MenuFixture {
  protected:
    ShopTest() { Ads(); }
    ShopPanel* OpenShop() {
        engine::GameObject* root = Open("UI/shopPanel");
        return root ? root->GetComponent<ShopPanel>() : nullptr;
    }
    // Hides and shows the shop again, as the tab bar does.
    void Reopen(ShopPanel* shop) {
        shop->gameObject->SetActive(false);
        shop->gameObject->SetActive(true);
        Frames(1);
    }
    std::string TodayKey(int id) const {
        return Sys::Instance().GetTodayText() + "ShopString" + std::to_string(id);
    }
};

TEST_F(ShopTest, FirstVisitCreatesTodaysCountsAndOffersBothVideos) {
    OpenShop();
    for (int id : {1, 2}) {
        EXPECT_TRUE(store->HasKey(TodayKey(id))) << id;
        EXPECT_EQ(store->GetInt(TodayKey(id)), 0) << id;
        // The undated key must stay absent on a mere visit, since its presence would mean a
        // cool-down had begun.
        EXPECT_FALSE(store->HasKey("ShopString" + std::to_string(id))) << id;
    }
    EXPECT_EQ(TextOf("adOneText0"), "剩余次数: 5/5");
    EXPECT_EQ(TextOf("adTwoText0"), "剩余次数: 5/5");
    EXPECT_EQ(TextOf("adOneText1"), "可获取");
    EXPECT_EQ(TextOf("adTwoText1"), "可获取");
    EXPECT_TRUE(ActiveNamed("adOneButton"));
    EXPECT_TRUE(ActiveNamed("adTwoButton"));
    ASSERT_FALSE(Reports(Http_OP::UIINTERFACE).empty());
    EXPECT_EQ(Field(Reports(Http_OP::UIINTERFACE).back(), "interface_id"), "shopUI");
}

TEST_F(ShopTest, GoldVideoPaysTheGoldOfTheStageAhead) {
    struct Case {
        int nowLv;
        int gold;
    };
    const auto& stages = GameDate::Instance().stages.stageArray;
    const int last = static_cast<int>(stages.size()) - 1;
    // The reward is read one stage ahead, so nowLv 9 pays stageArray[10]. At the last stage and
    // beyond it the index stays on the last entry, so last + 5 pays the same as last.
    for (const Case& c : std::vector<Case>{{0, stages[1].awardsSum},
                                           {9, stages[10].awardsSum},
                                           {last, stages.back().awardsSum},
                                           {last + 5, stages.back().awardsSum}}) {
        // Without this the previous pass's cool-down would keep the button hidden. The daily count
        // is left alone: four passes stay under the limit of five.
        store->DeleteKey("ShopString1");
        date().nowLv = c.nowLv;
        ShopPanel* shop = OpenShop();
        EXPECT_EQ(TextOf("adOneText2"), "X" + Sys::Instance().NumToString(std::to_string(c.gold))) << c.nowLv;
        const double before = date().goldNum;
        Tap("adOneButton");
        EXPECT_EQ(date().goldNum - before, c.gold) << c.nowLv;
        const HttpForm prop = Reports(Http_OP::PROP).back();
        EXPECT_EQ(Field(prop, "prop_id"), "Item_0");
        EXPECT_EQ(Field(prop, "prop_num"), std::to_string(c.gold));
        EXPECT_EQ(Field(prop, "prop_source"), "Video");
        world->DestroyImmediate(shop->gameObject);
    }
}

TEST_F(ShopTest, GrenadeVideoPaysThreeTimesTheRowAndFliesFromTheStatus) {
    for (int num : {1, 2}) {
        store->DeleteKey("ShopString2");
        // The row is changed before the shop opens. A num of 1 pays 3 grenades and a num of 2 pays
        // 6, so the factor is separate from the row.
        GameDate::Instance().shops.shopArray[1].num = num;
        ShopPanel* shop = OpenShop();
        const int before = date().handboomNum;
        Tap("adTwoButton");
        EXPECT_EQ(date().handboomNum - before, 3 * num);
        EXPECT_EQ(Field(Reports(Http_OP::PROP).back(), "prop_num"), std::to_string(3 * num));
        EXPECT_EQ(Field(Reports(Http_OP::PROP).back(), "prop_id"), "Item_2");
        // The recorder gives null when no such message was seen, so this stops the test before the
        // position is read.
        ASSERT_NE(recorder.Last("HandboomEffect"), nullptr);
        EXPECT_EQ(recorder.Last("HandboomEffect")->pos, Named("adTwoText1")->transform->position());
        world->DestroyImmediate(shop->gameObject);
    }
}

TEST_F(ShopTest, AVideoStartsAFiveMinuteCountdown) {
    OpenShop();
    Tap("adOneButton");
    // The text stays at 00:00 until the first tick; one second later it shows the 299 seconds that
    // are left.
    EXPECT_EQ(TextOf("adOneText1"), "00:00");
    EXPECT_FALSE(ActiveNamed("adOneButton"));
    EXPECT_EQ(TextOf("adOneText0"), "剩余次数: 4/5");
    Frames(60);
    EXPECT_EQ(TextOf("adOneText1"), "04:59");
    // The other offer is untouched.
    EXPECT_TRUE(ActiveNamed("adTwoButton"));
    // One second plus 298 makes 299, so the button is still hidden. The 62 frames after that pass
    // the 300 second mark.
    Frames(298 * 60);
    EXPECT_FALSE(ActiveNamed("adOneButton"));
    Frames(62);
    EXPECT_TRUE(ActiveNamed("adOneButton"));
    EXPECT_EQ(TextOf("adOneText1"), "可获取");
}

TEST_F(ShopTest, ReopeningCountsTheCoolDownFromTheStoredTime) {
    struct Case {
        double clockSeconds;  // device time since the video when the shop is shown again
        std::string afterOneSecond;
        bool available;
    };
    // The time left is 300 less the seconds gone: 120 leaves 180, shown as 02:59 a second later. A
    // clock set back by 60 leaves 360, hence 05:59.
    for (const Case& c : std::vector<Case>{
             {120, "02:59", false}, {299, "可获取", true}, {300, "可获取", true}, {-60, "05:59", false}}) {
        store->DeleteKey("ShopString1");
        // The count is reset as well as the cool-down, so every pass starts with all five videos.
        store->SetInt(TodayKey(1), 0);
        ShopPanel* shop = OpenShop();
        Tap("adOneButton");
        shop->gameObject->SetActive(false);
        // The clock moves while the panel is hidden, so no countdown can follow it and the time
        // left has to come from the store.
        AdvanceClock(c.clockSeconds);
        shop->gameObject->SetActive(true);
        // Checked before any frame runs: 299 is still locked here and opens only during the 61
        // frames below, while 300 is open at once.
        EXPECT_EQ(ActiveNamed("adOneButton"), c.clockSeconds >= 300) << c.clockSeconds;
        Frames(61);
        EXPECT_EQ(TextOf("adOneText1"), c.afterOneSecond) << c.clockSeconds;
        EXPECT_EQ(ActiveNamed("adOneButton"), c.available) << c.clockSeconds;
        world->DestroyImmediate(shop->gameObject);
        // Puts the clock back, so the offsets of the passes do not add up.
        AdvanceClock(-c.clockSeconds);
    }
}

TEST_F(ShopTest, AfterTheGrenadeCountdownTheStatusInvitesAWatch) {
    ShopPanel* shop = OpenShop();
    Tap("adTwoButton");
    AdvanceClock(295);
    Reopen(shop);
    // About five seconds are left on reopening, and six seconds of frames let the countdown end
    // while the shop is visible. The grenade status then reads differently from the gold one, yet
    // the button must still pay.
    Frames(6 * 60);
    EXPECT_EQ(TextOf("adTwoText1"), "点击观看");
    const int before = date().handboomNum;
    Tap("adTwoButton");
    EXPECT_EQ(date().handboomNum - before, 3);
}

TEST_F(ShopTest, FiveVideosADayThenNoneUntilTomorrow) {
    ShopPanel* shop = OpenShop();
    for (int video = 0; video < 5; ++video) {
        Tap("adOneButton");
        // Exactly 300 seconds ends the cool-down, so the next pass finds the button again.
        AdvanceClock(300);
        Reopen(shop);
    }
    EXPECT_EQ(store->GetInt(TodayKey(1)), 5);
    EXPECT_EQ(TextOf("adOneText1"), "无剩余次数");
    EXPECT_EQ(TextOf("adOneText0"), "剩余次数: 0/5");
    EXPECT_FALSE(ActiveNamed("adOneButton"));
    const double gold = date().goldNum;
    // The button is hidden by now, so the request is made directly to show that the limit does not
    // rest on the button alone.
    shop->ShopBuyRequest(1);  // a request for an exhausted offer plays nothing
    Frames(2);
    EXPECT_EQ(date().goldNum, gold);
    AdvanceClock(24 * 3600);
    Reopen(shop);
    EXPECT_EQ(TextOf("adOneText1"), "可获取");
    EXPECT_EQ(TextOf("adOneText0"), "剩余次数: 5/5");
}

TEST_F(ShopTest, AVideoClosedEarlyPaysNothing) {
    // In this mode a RewardedVideo object appears and has to run its course; in the other tests
    // the reward comes with the tap.
    AdProvider::mode = AdProvider::Mode::Available;
    OpenShop();
    const double gold = date().goldNum;
    Tap("adOneButton");
    ASSERT_TRUE(ActiveNamed("RewardedVideo"));
    Frames(120);
    Tap("RewardedVideoClose");
    EXPECT_FALSE(ActiveNamed("RewardedVideo"));
    EXPECT_EQ(date().goldNum, gold);
    // An early close uses up none of the daily videos and starts no cool-down, so the second tap
    // can follow at once.
    EXPECT_EQ(store->GetInt(TodayKey(1)), 0);
    EXPECT_TRUE(ActiveNamed("adOneButton"));
    // Watched to the end, it pays.
    Tap("adOneButton");
    Frames(5 * 60 + 2);
    EXPECT_EQ(date().goldNum, gold + GameDate::Instance().stages.stageArray[1].awardsSum);
}

TEST_F(ShopTest, PacksPayAfterTheStoreConfirms) {
    struct Case {
        int id;
        bool confirm;
        int gold;
    };
    OpenShop();
    EXPECT_EQ(TextOf("itemPriceText"), "$0.99");
    for (const Case& c :
         std::vector<Case>{{3, true, 20000}, {4, false, 0}, {8, true, 5000000}, {5, false, 0}}) {
        const double before = date().goldNum;
        const size_t reports = Reports(Http_OP::PROP).size();
        Tap("ShopBuyRequest" + std::to_string(c.id));
        ASSERT_NE(PurchaseDialog::shown(), nullptr) << c.id;
        EXPECT_EQ(date().goldNum, before) << "nothing is paid before the store confirms";
        Tap(c.confirm ? "PurchaseConfirm" : "PurchaseCancel");
        EXPECT_EQ(PurchaseDialog::shown(), nullptr);
        EXPECT_EQ(date().goldNum - before, c.gold) << c.id;
        // A confirmed pack adds exactly one report and a cancelled one adds none.
        EXPECT_EQ(Reports(Http_OP::PROP).size(), reports + (c.confirm ? 1 : 0)) << c.id;
        if (c.confirm) EXPECT_EQ(Field(Reports(Http_OP::PROP).back(), "prop_source"), "IAP");
    }
    // Two of the four packs were confirmed, and only those send coins flying.
    EXPECT_EQ(recorder.Count("CoinFlyEffect"), 2);
}

}  // namespace
