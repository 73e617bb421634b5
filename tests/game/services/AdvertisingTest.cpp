// Advertising: placements and their reward messages and reports, the packaged switch, the
// stand-in video overlay, and interstitial spacing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "game/services/ADVideoCall.h"
#include "game/services/SdkSettings.h"
#include "tests/game/MenuFixture.h"

namespace {

// UseAdSwitch has to run before the advertising component is created, as its tests do, because the
// component takes adOpen from the file at its start. The fixture owns the replaced assets, since
// the services hold just a bare pointer to them.
class AdvertisingTest : public MenuFixture {
  protected:
    ~AdvertisingTest() override {
        // The folder is empty in tests that never called UseAdSwitch, and there is nothing to
        // remove then.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // Packaged assets holding only an "ad.txt" with this text (none when nullopt).
    void UseAdSwitch(std::optional<std::string> text) {
        folder = std::filesystem::temp_directory_path() / ("ads-" + std::to_string(::getpid()));
        // Cleared first, because one test calls this several times, and an ad.txt left from the
        // last case would spoil the case without a file.
        std::filesystem::remove_all(folder);
        // Made even when no file is written; a file stream does not create missing folders.
        std::filesystem::create_directories(folder / "StreamingAssets");
        if (text) std::ofstream(folder / SdkSettings::adSwitchFile) << *text;
        switchAssets = std::make_unique<platform::FolderAssetSource>(folder);
        world->services().assets = switchAssets.get();
    }
    // Counts the reports since the start of the test, so a test with several steps compares
    // differences.
    int AdReports() const { return static_cast<int>(Reports(Http_OP::AD).size()); }

    std::filesystem::path folder;
    std::unique_ptr<engine::AssetSource> switchAssets;
};

TEST_F(AdvertisingTest, EachPlacementPostsItsRewardAndReportsItsScreen) {
    struct Case {
        int placement;
        std::string message, position;
    };
    // The report for the end of a battle carries the stage: with nowLv at 4 its position is FS_4.
    date().nowLv = 4;
    AdVideoPlay& ads = Ads();
    for (const Case& c : std::vector<Case>{{1, "adSuccessPlay", "shopUI"},
                                           {2, "FriendUIAD", "FriendUI"},
                                           {3, "GameOverUIAD", "FS_4"},
                                           {4, "SignAD", "SignUI"},
                                           {5, "UpThreeLvAD", "StrengthUI"},
                                           {6, "FlyGiftGive", "StrengthUI"},
                                           {7, "GiveMoreThing", "shopUI"}}) {
        // adNum says which request the next reward belongs to, so it is set before PlayAdVideo.
        ads.adNum = c.placement;
        ads.PlayAdVideo();
        // Messages are delivered with the frame, so the reward can be counted after it.
        Frames(1);
        // Back to 0, nothing is pending, and a further success would pay nothing.
        EXPECT_EQ(ads.adNum, 0) << c.placement;
        EXPECT_EQ(recorder.Count(c.message), 1) << c.placement;
        // The newest report is the one of this placement, since each round adds its own at the
        // end.
        const HttpForm report = Reports(Http_OP::AD).back();
        EXPECT_EQ(Field(report, "advertise_id"), "Reword_video") << c.placement;
        EXPECT_EQ(Field(report, "position"), c.position) << c.placement;
    }
}

TEST_F(AdvertisingTest, TheFirstRequestOfARunIsPaidEvenBeforeAFrameHasPassed) {
    AdVideoPlay* ads = AdVideoPlay::Instance();  // created on demand, right now
    ads->adNum = AdPlacement::Shop;
    // No frame runs between creation and request, so the component must be able to serve it
    // without having been updated once.
    ads->PlayAdVideo();
    Frames(1);
    EXPECT_EQ(recorder.Count("adSuccessPlay"), 1);
}

// Two ways to have nothing to pay: adNum at 0, and a number that belongs to no placement. Neither
// may post a message or send a report.
TEST_F(AdvertisingTest, ARewardWithNothingPendingChangesNothing) {
    AdVideoPlay& ads = Ads();
    ads.PlaySuccess();
    ads.adNum = 9;
    ads.PlaySuccess();
    Frames(1);
    EXPECT_EQ(AdReports(), 0);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(AdvertisingTest, TheLaterRequestOwnsTheOneReward) {
    AdProvider::mode = AdProvider::Mode::Available;
    AdVideoPlay& ads = Ads();
    // The pending request is a single number, so the second one below replaces this one instead of
    // queuing behind it.
    ads.adNum = AdPlacement::Sign;
    ads.PlayAdVideo();
    ads.adNum = AdPlacement::FlyGift;  // a second request while the first video runs
    ads.PlayAdVideo();
    // At 60 frames a second this is the five seconds of the video and two frames more for the
    // reward to arrive.
    Frames(5 * 60 + 2);
    EXPECT_EQ(recorder.Count("FlyGiftGive"), 1);
    EXPECT_EQ(recorder.Count("SignAD"), 0);
    // A second report would mean that both requests had been paid.
    EXPECT_EQ(AdReports(), 1);
}

TEST_F(AdvertisingTest, TheVideoCountsDownFiveSecondsEvenWhileTheGameIsFrozen) {
    AdProvider::mode = AdProvider::Mode::Available;
    AdVideoPlay& ads = Ads();
    ads.adNum = AdPlacement::NeedMore;
    // Scaled time stands still from here on, so the countdown has to run on unscaled time or the
    // reward would never come.
    engine::Time::SetTimeScale(0);  // the grenade offer freezes the battle behind it
    ads.PlayAdVideo();
    Frames(1);
    ASSERT_TRUE(ActiveNamed("RewardedVideo"));
    EXPECT_EQ(TextOf("countdownText"), "5");
    // With the frame above, 151 frames or about 2.52 seconds have passed. The 2.48 seconds left
    // are shown rounded up, as 3.
    Frames(150);
    EXPECT_EQ(TextOf("countdownText"), "3");
    EXPECT_EQ(recorder.Count("GiveMoreThing"), 0);
    // About 149 of the 300 frames remain. The lower bound below catches a video that pays early,
    // and the limit here one that never ends.
    const int frames = FramesUntil([&] { return recorder.Count("GiveMoreThing") == 1; }, 300);
    EXPECT_GT(frames, 140);
    EXPECT_FALSE(ActiveNamed("RewardedVideo"));
    // The time scale is shared by the whole process, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

// The hint travels in two parts: its text is put into Sys, and the message InforShow has it shown.
TEST_F(AdvertisingTest, NoVideoToShowAsksThePlayerToWait) {
    AdProvider::mode = AdProvider::Mode::None;
    AdVideoPlay& ads = Ads();
    ads.adNum = AdPlacement::Shop;
    ads.PlayAdVideo();
    Frames(1);
    EXPECT_EQ(Sys::Instance().showInforStr, "请稍等！");
    EXPECT_EQ(recorder.Count("InforShow"), 1);
    EXPECT_EQ(ads.adNum, AdPlacement::Shop) << "the request stays pending";
    EXPECT_EQ(AdReports(), 0);
}

TEST_F(AdvertisingTest, TheThirdCharacterOfTheSwitchFileTurnsAdvertisingOff) {
    struct Case {
        std::optional<std::string> text;
        bool adOpen;
    };
    // Just a 0 in third place turns advertising off. A line break after it does not matter, and
    // another character, a text too short or a missing file leaves it on.
    for (const Case& c : std::vector<Case>{{"ad0", false},
                                           {"ad0\n", false},
                                           {"ad1", true},
                                           {"ad7", true},
                                           {"adx", true},
                                           {"a", true},
                                           {std::nullopt, true}}) {
        UseAdSwitch(c.text);
        // Drops the instance of the round before, so that the new component takes that role and
        // reads the new file.
        AdVideoPlay::ResetInstance();
        engine::GameObject* holder = world->CreateGameObject("ads");
        auto* ads = holder->AddComponent<AdVideoPlay>();
        // Checked without running a frame, so the switch must have been read while the component
        // was being added.
        EXPECT_EQ(ads->adOpen, c.adOpen) << c.text.value_or("(no file)");
        // Destroyed at once rather than at the end of a frame, so the next round does not meet
        // this component.
        world->DestroyImmediate(holder);
    }
}

TEST_F(AdvertisingTest, WithAdvertisingOffEveryRequestPaysAtOnceAndIsStillReported) {
    AdProvider::mode = AdProvider::Mode::None;  // no video could be shown anyway
    UseAdSwitch("ad0");
    AdVideoPlay& ads = Ads();
    ASSERT_FALSE(ads.adOpen);
    // No frame runs between the requests, so each must be paid on the spot; one that waited would
    // be replaced by the next.
    for (int placement : {AdPlacement::Shop, AdPlacement::Sign, AdPlacement::NeedMore}) {
        ads.adNum = placement;
        ads.PlayAdVideo();
    }
    Frames(1);
    EXPECT_EQ(recorder.Count("adSuccessPlay"), 1);
    EXPECT_EQ(recorder.Count("SignAD"), 1);
    EXPECT_EQ(recorder.Count("GiveMoreThing"), 1);
    EXPECT_EQ(AdReports(), 3);
    EXPECT_EQ(recorder.Count("InforShow"), 0);
    // Interstitials never show.
    ads.LoadInterstitial();
    // Loaded and far beyond the two minutes, so the switch is what holds the interstitial back.
    ads.adInsTime = 500;
    ads.PlayInsAdVideo();
    EXPECT_EQ(AdProvider::interstitialShown(), nullptr);
    EXPECT_EQ(AdReports(), 3);
}

TEST_F(AdvertisingTest, InterstitialsAreSpacedTwoMinutesApart) {
    AdProvider::mode = AdProvider::Mode::Available;
    AdVideoPlay& ads = Ads();
    // The counter starts at about the limit instead of 0, so the first one need not wait two
    // minutes.
    EXPECT_NEAR(ads.adInsTime, 120, 0.1f) << "the first end of battle may show one";
    struct Case {
        float sinceLast;
        bool loaded;
        bool shown;
    };
    // The limit itself is not enough: 120 is refused and 121 shown. The first row has the time but
    // nothing loaded. The row that shows one comes last, because it sets the counter back.
    for (const Case& c :
         std::vector<Case>{{121, false, false}, {100, true, false}, {120, true, false}, {121, true, true}}) {
        if (c.loaded) ads.LoadInterstitial();
        ads.adInsTime = c.sinceLast;
        const int before = AdReports();
        ads.PlayInsAdVideo();
        EXPECT_EQ(AdProvider::interstitialShown() != nullptr, c.shown) << c.sinceLast;
        EXPECT_EQ(AdReports() - before, c.shown ? 1 : 0) << c.sinceLast;
        if (!c.shown) continue;
        // The spacing starts when an interstitial is shown, not when it is closed.
        EXPECT_EQ(ads.adInsTime, 0);
        const HttpForm report = Reports(Http_OP::AD).back();
        EXPECT_EQ(Field(report, "advertise_id"), "Full");
        EXPECT_EQ(Field(report, "position"), "F");
        // The overlay needs a frame before its close button can be tapped.
        Frames(1);
        Tap("InterstitialClose");
        EXPECT_EQ(AdProvider::interstitialShown(), nullptr);
        EXPECT_FALSE(ActiveNamed("Interstitial"));
    }
    // The spacing counts game time.
    Frames(60);
    // The 60 frames come on top of about two since the showing, for the frame above and the tap:
    // 62 / 60 is about 1.03 seconds.
    EXPECT_NEAR(ads.adInsTime, 1.0f + 2.0f / 60, 0.05f);
}

TEST_F(AdvertisingTest, ASecondAdvertisingComponentDoesNotPayTwice) {
    AdVideoPlay& ads = Ads();
    // The start-up object already has an ADVideoCall, so two of them could now answer the same
    // success. One reward and one report must come of it.
    world->CreateGameObject("another")->AddComponent<ADVideoCall>();
    Frames(1);
    ads.adNum = AdPlacement::Shop;
    ads.PlayAdVideo();
    Frames(1);
    EXPECT_EQ(recorder.Count("adSuccessPlay"), 1);
    EXPECT_EQ(AdReports(), 1);
}

TEST_F(AdvertisingTest, TheStartUpObjectSurvivesSceneChanges) {
    // The new scene has none of the advertising objects, so what is found afterwards has survived
    // the change.
    world->RegisterScene("next", 9, [](engine::World& w) { w.CreateGameObject("nothing"); });
    Ads();
    world->LoadScene("next");
    Frames(2);
    // Asked before Instance(), which creates the component on demand and could hide its loss.
    ASSERT_NE(Named("SdkStartup"), nullptr);
    EXPECT_NE(AdVideoPlay::Instance(), nullptr);
    EXPECT_NE(ADVideoCall::Instance.get(), nullptr);
    // Exactly one: the change of scene neither lost the component nor added a second.
    EXPECT_EQ(world->FindObjectsOfType<AdVideoPlay>(true).size(), 1u);
}

// A world without the overlay to show: nothing was seen, so nothing is reported and the
// spacing does not restart.
class AdvertisingWithoutOverlaysTest : public GameFixture {};

TEST_F(AdvertisingWithoutOverlaysTest, AnInterstitialThatCouldNotBeShownIsNotReported) {
    // The provider's state is static and would otherwise carry over from the test before.
    AdProvider::Reset();
    AdProvider::mode = AdProvider::Mode::Available;
    AdVideoPlay* ads = AdVideoPlay::Instance();
    Frames(1);
    ads->LoadInterstitial();
    // One is loaded and the time is well past two minutes, so the missing overlay is the one
    // reason left for not showing it.
    ads->adInsTime = 500;
    ads->PlayInsAdVideo();
    EXPECT_EQ(AdProvider::interstitialShown(), nullptr);
    EXPECT_TRUE(Reports(Http_OP::AD).empty());
    // A showing would have set the counter to 0; it keeps its value, so the next chance does not
    // have to wait again.
    EXPECT_GT(ads->adInsTime, 400);
}

}  // namespace
