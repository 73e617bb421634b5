// The seven-day sign-in: each day's reward, single or double, the once-a-day offer rule on
// the device clock, and the grand prize of the seventh day.
#include <gtest/gtest.h>

#include "engine/settings/SettingsStore.h"
#include "game/core/MessageNames.h"
#include "game/ui/SignPanel.h"
#include "tests/game/MenuFixture.h"

namespace {

// Opens the sign-in calendar with a chosen number of days already claimed, claims by one of its
// two buttons, and checks the payment, the report, the animation message and the stored progress.
// That progress is kept in the store: signNumString counts the claimed days and SignTimeString
// holds the time of the last claim. The panel acts on these when a day is claimed, while
// IsOfferDue reads them without any panel. Tests therefore write the keys first and open the panel
// or ask the question afterwards.
class SignInTest : public MenuFixture {
  protected:
    SignInTest() { Ads(); }
    // The count is written before the panel opens, because it decides which day is on offer: with
    // 2 claimed, the panel offers day 3.
    SignPanel* OpenSign(int daysClaimed) {
        store->SetInt("signNumString", daysClaimed);
        engine::GameObject* root = Open("UI/signPanel");
        return root ? root->GetComponent<SignPanel>() : nullptr;
    }
};

TEST_F(SignInTest, EachDayPaysItsRewardOnceOrTwiceAfterTheVideo) {
    struct Case {
        int day;
        int num;  // 1 normal claim, 2 after the video
        int gold, grenades;
        std::string animation;
    };
    // The video doubles the amount for gold and grenades alike, but only gold changes its
    // animation. Day 7 is not in the table because it has no doubled claim.
    const std::vector<Case> cases = {
        {1, 1, 100, 0, "CoinFlyEffect"},     {1, 2, 200, 0, "CoinFlyEffectBig"},
        {2, 1, 0, 10, "HandboomEffect"},     {2, 2, 0, 20, "HandboomEffect"},
        {3, 1, 1000, 0, "CoinFlyEffect"},    {3, 2, 2000, 0, "CoinFlyEffectBig"},
        {4, 2, 0, 20, "HandboomEffect"},     {5, 1, 3000, 0, "CoinFlyEffect"},
        {5, 2, 6000, 0, "CoinFlyEffectBig"}, {6, 1, 4000, 0, "CoinFlyEffect"},
        {6, 2, 8000, 0, "CoinFlyEffectBig"},
    };
    for (const Case& c : cases) {
        SignPanel* panel = OpenSign(c.day - 1);
        ASSERT_NE(panel, nullptr);
        const double gold = date().goldNum;
        const int grenades = date().handboomNum;
        // Messages of earlier passes are dropped, so Last can only find the animation of this
        // claim.
        recorder.seen.clear();
        Tap(c.num == 1 ? "commonButton" : "doubleButton");
        const std::string label = "day " + std::to_string(c.day) + " x" + std::to_string(c.num);
        EXPECT_EQ(date().goldNum - gold, c.gold) << label;
        EXPECT_EQ(date().handboomNum - grenades, c.grenades) << label;
        const HttpForm prop = Reports(Http_OP::PROP).back();
        // A row pays either gold or grenades, so a zero gold amount marks a grenade day.
        EXPECT_EQ(Field(prop, "prop_id"), c.gold ? "Item_0" : "Item_2") << label;
        EXPECT_EQ(Field(prop, "prop_num"), std::to_string(c.gold ? c.gold : c.grenades)) << label;
        EXPECT_EQ(Field(prop, "prop_source"), "System") << label;
        ASSERT_NE(recorder.Last(c.animation), nullptr) << label;
        // The animation starts from the common button even when the double button was tapped.
        EXPECT_EQ(recorder.Last(c.animation)->pos, Named("commonButton")->transform->position()) << label;
        EXPECT_EQ(store->GetInt("signNumString"), c.day) << label;
        EXPECT_FALSE(panel->gameObject->activeSelf()) << label;
        if (c.num == 2) EXPECT_EQ(Field(Reports(Http_OP::AD).back(), "position"), "SignUI") << label;
        world->DestroyImmediate(panel->gameObject);
    }
}

TEST_F(SignInTest, AClaimStoresTheDayCountAndTheMoment) {
    OpenSign(0);
    EXPECT_FALSE(ActiveNamed("masks0"));
    Tap("commonButton");
    EXPECT_EQ(store->GetInt("signNumString"), 1);
    // The time is stored as the same text that GetHttpData returns, which is the form the
    // twenty-four hour rule is later tested with.
    EXPECT_EQ(store->GetString("SignTimeString"), Sys::Instance().GetHttpData());
    EXPECT_EQ(Field(Reports(Http_OP::UIINTERFACE).back(), "interface_id"), "SignUI");
}

TEST_F(SignInTest, ClaimedDaysAreMarked) {
    OpenSign(3);
    // Masks are numbered from 0, so three claimed days show masks0 to masks2 and leave masks3 to
    // masks6 hidden.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(ActiveNamed("masks" + std::to_string(day)), day < 3) << day;
    EXPECT_TRUE(ActiveNamed("doubleButton"));
}

TEST_F(SignInTest, TheSeventhDayPaysTheGrandPrizeOnce) {
    OpenSign(6);
    EXPECT_FALSE(ActiveNamed("doubleButton")) << "the grand prize is not doubled";
    const double gold = date().goldNum;
    const int grenades = date().handboomNum;
    Tap("commonButton");
    EXPECT_EQ(date().goldNum - gold, SignPanel::kGrandPrizeGold);
    EXPECT_EQ(date().handboomNum - grenades, SignPanel::kGrandPrizeGrenades);
    // This mark is kept apart from the day count, so the prize can be recognised as paid even if
    // the count says otherwise.
    EXPECT_EQ(store->GetInt("Corvanne"), 1);
    EXPECT_EQ(store->GetInt("signNumString"), 7);
    EXPECT_EQ(recorder.Count("CoinFlyEffectBig"), 1);
    EXPECT_FALSE(SignPanel::IsOfferDue()) << "the calendar is over";
}

TEST_F(SignInTest, ASaveThatHoldsTheGrandPrizeMarkIsNotPaidAgain) {
    // The mark is set while the count still says six days. The claim must complete the calendar,
    // moving the count to 7, without adding gold.
    store->SetInt("Corvanne", 1);
    OpenSign(6);
    const double gold = date().goldNum;
    Tap("commonButton");
    EXPECT_EQ(date().goldNum, gold);
    EXPECT_EQ(store->GetInt("signNumString"), 7);
}

TEST_F(SignInTest, AVideoClosedEarlyLeavesTheDayToClaim) {
    AdProvider::mode = AdProvider::Mode::Available;
    SignPanel* panel = OpenSign(0);
    Tap("doubleButton");
    // One second in, the video is still running, so closing it earns no reward and the day stays
    // open.
    Frames(60);
    Tap("RewardedVideoClose");
    EXPECT_TRUE(panel->gameObject->activeSelf());
    EXPECT_TRUE(ActiveNamed("commonButton"));
    EXPECT_EQ(store->GetInt("signNumString"), 0);
    // A claim made, a late reward for this showing pays nothing more.
    Tap("commonButton");
    const double gold = date().goldNum;
    // Posts the reward message by hand after the normal claim; a panel still listening would pay
    // day one again and move the count to 2.
    FrameWork::cmessage_center::Post(FrameWork::msg::SignAD);
    Frames(2);
    EXPECT_EQ(date().goldNum, gold);
    EXPECT_EQ(store->GetInt("signNumString"), 1);
}

TEST_F(SignInTest, TheCalendarIsOfferedOnceEveryTwentyFourHours) {
    struct Case {
        int tutorialStep;
        std::optional<int> daysClaimed;
        std::optional<double> hoursSinceClaim;  // nothing: no claim time stored
        bool offered;
    };
    // Only tutorial steps 0 and 7 allow an offer, so step 1 refuses even after 48 hours. After
    // that the claim must be at least 24 hours old, which 23.99 is not, and fewer than seven days
    // may be claimed.
    const std::vector<Case> cases = {
        {0, std::nullopt, std::nullopt, true},  // a new player who finished the tutorial
        {7, std::nullopt, std::nullopt, true},
        {3, std::nullopt, std::nullopt, false},
        {6, std::nullopt, std::nullopt, false},
        {1, 2, 48, false},
        {0, 1, 23, false},
        {0, 1, 23.99, false},
        {0, 1, 24, true},
        {0, 6, 100, true},
        {0, 7, 100, false},
        {0, 2, -1, false},  // the clock was set back
    };
    for (const Case& c : cases) {
        date().newHandTeacherNum = c.tutorialStep;
        // Both keys go first, so an empty field in a row really means that nothing is stored.
        store->DeleteKey("signNumString");
        store->DeleteKey("SignTimeString");
        if (c.daysClaimed) store->SetInt("signNumString", *c.daysClaimed);
        if (c.hoursSinceClaim) {
            // Moves the clock to the moment of the claim, stores that time, and returns to the
            // present. With -1 the first step goes an hour forward, so the stored claim lies in
            // the future.
            AdvanceClock(-*c.hoursSinceClaim * 3600);
            store->SetString("SignTimeString", Sys::Instance().GetHttpData());
            AdvanceClock(*c.hoursSinceClaim * 3600);
        }
        EXPECT_EQ(SignPanel::IsOfferDue(), c.offered)
            << "step " << c.tutorialStep << ", hours " << c.hoursSinceClaim.value_or(-99);
    }
    // An unreadable claim time does not lock the calendar.
    date().newHandTeacherNum = 0;
    // The last row left two days claimed, so the stored text alone decides the answer here.
    store->SetString("SignTimeString", "not a time");
    EXPECT_TRUE(SignPanel::IsOfferDue());
}

}  // namespace
