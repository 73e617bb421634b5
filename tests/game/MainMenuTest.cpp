// The main menu: fighting power and header texts, the bar's switching and width animation,
// the tutorial hand-offs, the sign-in offer, and the menu feedback (icon bursts, popups).
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/enemies/CoinFly.h"
#include "game/battle/enemies/InforShow.h"
#include "game/core/IMessage.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"
#include "game/ui/BeginUI.h"
#include "game/ui/HeadInfor.h"

namespace {

using namespace std::chrono_literals;

// Plays the main menu without a screen. A test fills in record, and OpenMenu() stores it, loads
// the menu scene and finds the BeginUI and HeadInfor components; the test then calls their click
// methods or posts bus messages and runs frames before it looks at the result. Changes to record
// have to come before OpenMenu(), which is where it is written. Messages and animations advance
// with frames, so the frame counts are part of what is being tested. The rules for fighting power,
// tutorial routing and the sign-in offer are static functions and are checked without a world.
class Recorder : public FrameWork::IMessage {
  public:
    std::vector<std::string> seen;
    void message(const FrameWork::s_message& m) override { seen.emplace_back(m.m_type.str()); }
    // Adds 1 for each match, so repeated deliveries of one type are all counted.
    int Count(const std::string& type) const {
        int n = 0;
        for (const auto& s : seen) n += s == type;
        return n;
    }
};

class MainMenuTest : public GameFixture {
  protected:
    // Step 0 has no tutorial route. The record's default step of 1 would send the menu straight on
    // to the battle tutorial.
    MainMenuTest() { record.newHandTeacherNum = 0; }
    ~MainMenuTest() override {
        // The recorder is destroyed before the base fixture takes the world down, so it has to
        // leave the bus here. Asking for the existing instance avoids creating a bus just to clean
        // up.
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&recorder);
    }

    // Stores the record and loads it with the design tables.
    void SaveRecord() {
        // For tests that need the design tables before the scene opens, such as the header test,
        // which looks up partner names. The explicit LoadInfor() makes a holder that is already
        // alive read the new text.
        store->SetString(KeepString::keepStr, record.ToJson());
        GameDate::Instance().LoadInfor();
    }
    // Saves the record, opens the main scene and lets it start.
    void OpenMenu() {
        store->SetString(KeepString::keepStr, record.ToJson());
        RegisterContent();
        // Stand-in panels, so these tests see only the menu's own behaviour.
        for (const char* name :
             {"friendPanel", "UpLvPanel", "StageChoosePanel", "shopPanel", "setPanel", "signPanel"})
            world->RegisterTemplate(std::string("UI/") + name,
                                    [name](engine::World& w, engine::Transform* parent) {
                                        // An empty rect carrying the panel's name is enough for
                                        // PanelShown(), which looks at presence and active state.
                                        return w.CreateGameObject<engine::RectTransform>(name, parent);
                                    });
        world->LoadScene("beingUI");
        Frames(1);
        // Joined after the first frame, so messages delivered while the scene opens are not in the
        // counts.
        FrameWork::cmessage_center::instance()->add_handle(&recorder);
        menu = world->FindObjectOfType<BeginUI>();
        head = world->FindObjectOfType<HeadInfor>();
        // A fatal assertion needs a function that returns void, so menu and head are handed over
        // as fixture members.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(head, nullptr);
        Frames(1);
    }
    // Queues the message without delivering it, so callers run at least one frame before checking
    // its effect. The position matters to the icon bursts, which start from it.
    void Post(FrameWork::MessageName type, glm::vec3 pos = glm::vec3(0.0f)) {
        FrameWork::s_message m(type);
        m.m_pos = pos;
        FrameWork::cmessage_center::instance()->add_message(std::move(m));
    }
    float Width(int bar) const { return menu->clickButtons[static_cast<size_t>(bar)]->sizeDelta.x; }
    // Looks the name up with find(), because operator[] would add an empty entry for a panel that
    // was never opened. A panel under a hidden parent counts as not shown.
    bool PanelShown(const std::string& name) const {
        auto it = Sys::Instance().insPrefbs.find(name);
        return it != Sys::Instance().insPrefbs.end() && it->second && it->second->activeInHierarchy();
    }

    Date record;
    Recorder recorder;
    // Null until OpenMenu() has run, and it refers to the scene loaded there.
    BeginUI* menu = nullptr;
    HeadInfor* head = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Header

TEST(HeadInforRules, FightPowerCountsHeroLevelAndTheFirstTwoPartners) {
    struct Case {
        int heroLv, partnerZero, partnerOne, expected;
    };
    // The rows fit 100 * (hero level + 1) + 50 * (sum of both partner levels): 4, 3 and 2 give 500
    // + 250 = 750, and 0, 99 and 99 give 100 + 9900 = 10000.
    for (const Case& c :
         std::vector<Case>{{0, 0, 0, 100}, {4, 3, 2, 750}, {35, 0, 0, 3600}, {0, 99, 99, 10000}})
        EXPECT_EQ(HeadInfor::FightPower(c.heroLv, c.partnerZero, c.partnerOne), c.expected)
            << c.heroLv << " " << c.partnerZero << " " << c.partnerOne;
}

TEST_F(MainMenuTest, HeaderShowsTheRecordAndFollowsSaveChanges) {
    record.maxHeroLv = 4;
    record.goldNum = 12345;
    record.handboomNum = 3;
    // The tables must be loaded first, because a partner's level is stored under the name found in
    // them.
    SaveRecord();
    const auto& partners = GameDate::Instance().partners;
    store->SetInt(partners.PartnerReturn(0, 0).partnerNameEng, 3);
    store->SetInt(partners.PartnerReturn(1, 0).partnerNameEng, 2);
    store->SetInt(partners.PartnerReturn(2, 0).partnerNameEng, 9);  // only partners 0 and 1 count
    OpenMenu();
    // Taken from the table, so the expected text follows whatever suffix the game uses for
    // thousands. 12345 is shown as 12.3 plus this suffix, and 13345 as 13.3.
    const std::string thousands = Sys::Instance().numstrs.numStrArray.at(1).numString;
    EXPECT_EQ(head->fightNumText->text, "750");
    EXPECT_EQ(head->goldNumText->text, "12.3" + thousands);
    EXPECT_EQ(head->airSupText->text, "3");
    // Showing the header also writes the computed power into the live record.
    EXPECT_EQ(GameDate::Instance().date.fightNum, 750);

    GameDate::Instance().DateNumChange(0, 0, 1000);  // saves and posts "headInforRead"
    // Type 3 counts num, so 3 grenades become 10.
    GameDate::Instance().DateNumChange(3, 7, 0);
    Frames(1);
    EXPECT_EQ(head->goldNumText->text, "13.3" + thousands);
    EXPECT_EQ(head->airSupText->text, "10");
}

// The fight tab's hero and partner are filmed at the size the screen shows them, never
// magnified, up to a 1440-pixel-wide phone; the picture spans the screen's width, so a turning
// hero keeps clear of its edge.
TEST_F(MainMenuTest, TheStagePictureIsDrawnAtTheSizeItIsSeen) {
    OpenMenu();
    auto* picture = engine::GameObject::Find("HeroRoundButtonDown")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(picture && picture->texture);
    // On a 1080-unit-wide canvas, a scale of 1.3333 comes to about 1440 pixels, the widest phone
    // covered.
    for (float scale : {1.0f, 1.3333f}) {
        SCOPED_TRACE(scale);
        engine::Canvas::SetPixelScale(scale);
        Frames(1);
        const glm::vec2 seen = picture->rectTransform()->rect().size() * scale;
        // One pixel of slack allows for rounding to whole texture pixels.
        EXPECT_GE(static_cast<float>(picture->texture->width), seen.x - 1);
        EXPECT_GE(static_cast<float>(picture->texture->height), seen.y - 1);
    }
    // The scale is static and would carry over into later tests.
    engine::Canvas::SetPixelScale(1);
    EXPECT_EQ(picture->rectTransform()->CanvasRect().width, engine::Canvas::referenceSize().x);
}

TEST_F(MainMenuTest, AnIconPulsesOnceForMessagesArrivingDuringItsPulse) {
    OpenMenu();
    engine::Transform* gold = head->images[1].get();
    Post(FrameWork::msg::CollectCoin);
    Frames(1);
    EXPECT_TRUE(head->is_playgold);
    Frames(1);
    Post(FrameWork::msg::CollectCoin);  // arrives while the first pulse runs: dropped, not queued
    Frames(1);
    EXPECT_GT(gold->localScale().x, 1.0f);
    // By now the first pulse is over, with its guard down and the icon back at exactly 1. A queued
    // second message would have started another pulse.
    Frames(4);
    EXPECT_FALSE(head->is_playgold);
    EXPECT_FLOAT_EQ(gold->localScale().x, 1.0f);

    // Grenades and fighting power share one guard.
    Post(FrameWork::msg::CollectHandBoom);
    Frames(1);
    Post(FrameWork::msg::CollectFight);
    Frames(1);
    // The flag named for diamonds is the shared guard. The grenade message came first, so icon 2
    // grows while the fighting power icon 0 stays at 1.
    EXPECT_TRUE(head->is_playdiamond);
    EXPECT_FLOAT_EQ(head->images[0]->localScale().x, 1.0f);
    EXPECT_GT(head->images[2]->localScale().x, 1.0f);
}

TEST_F(MainMenuTest, TheHeaderShopButtonIsClosedDuringTheMenuTutorial) {
    record.newHandTeacherNum = 6;
    OpenMenu();
    EXPECT_FALSE(head->canOpenShop);
    head->ShopOpen();
    // Gives a message time to arrive; without these frames a count of 0 would prove nothing.
    Frames(2);
    EXPECT_EQ(recorder.Count("shopOpen"), 0);
    Post(FrameWork::msg::shopCanOpen);
    Frames(1);
    head->ShopOpen();
    Frames(2);
    EXPECT_EQ(recorder.Count("shopOpen"), 1);
    EXPECT_TRUE(PanelShown("shopPanel"));
}

// ---------------------------------------------------------------------------------------------
// Bar

TEST_F(MainMenuTest, ABarSwitchTakesThirteenStepsAndOneFinalFrame) {
    OpenMenu();
    ASSERT_EQ(menu->nowBigButtonNum, 2);
    menu->StagePanelClick();
    EXPECT_TRUE(menu->clickButtonBegin);
    // The panel opens and the camera goes off within the click itself, before any frame has run.
    EXPECT_TRUE(PanelShown("StageChoosePanel"));
    EXPECT_FALSE(menu->outlineCamera->activeSelf());
    EXPECT_EQ(menu->clickButtonAnim[3]->GetBool("move"), true);
    EXPECT_EQ(menu->clickButtonAnim[2]->GetBool("move"), false);

    menu->ShopPanelClick();  // during the switch: dropped
    // After twelve frames the old button is already down to 190 but the switch still counts as
    // running. The thirteenth frame ends it and makes button 3 the selected one.
    Frames(12);
    EXPECT_TRUE(menu->clickButtonBegin);
    EXPECT_FLOAT_EQ(Width(2), 190);
    Frames(1);
    EXPECT_FALSE(menu->clickButtonBegin);
    EXPECT_EQ(menu->nowBigButtonNum, 3);
    // The click made during the switch was not saved up for later either.
    EXPECT_FALSE(PanelShown("shopPanel"));

    // The widths settle and the buttons still tile the bar from its left edge.
    float left = 0;
    // Each button must start where the widths before it end: button 4 at 3 * 190 + 320 = 890. The
    // total is 4 * 190 + 320 = 1080.
    for (int i = 0; i < BeginUI::kBarCount; ++i) {
        EXPECT_FLOAT_EQ(Width(i), i == 3 ? 320 : 190) << i;
        EXPECT_FLOAT_EQ(menu->clickButtons[static_cast<size_t>(i)]->CanvasRect().x, left) << i;
        left += Width(i);
    }
    EXPECT_FLOAT_EQ(left, 1080);
}

TEST_F(MainMenuTest, PanelsReplaceOneAnotherAndTheFightTabHidesThem) {
    OpenMenu();
    menu->ShopPanelClick();
    // Long enough for the switch to finish; a click made earlier would be dropped.
    Frames(14);
    menu->FriendButtonClick();
    Frames(2);
    EXPECT_TRUE(PanelShown("friendPanel"));
    EXPECT_FALSE(PanelShown("shopPanel"));
    EXPECT_EQ(recorder.Count("friendPanelOpen"), 1);
    Frames(12);

    menu->FightButtonClick();
    // Hiding the shared parent hides the panels under it, and the camera switched off for them
    // comes back on.
    EXPECT_FALSE(menu->uiParent->activeSelf());
    EXPECT_TRUE(menu->outlineCamera->activeSelf());
    Frames(14);
    EXPECT_EQ(menu->nowBigButtonNum, 2);

    // Settings open over everything and leave the bar as it is.
    menu->SetPanelClick();
    EXPECT_TRUE(PanelShown("setPanel"));
    // Settings hang directly under the menu and not under uiParent, which the fight tab has just
    // hidden.
    EXPECT_EQ(Sys::Instance().insPrefbs["setPanel"]->transform->parent(), menu->transform);
    EXPECT_EQ(menu->nowBigButtonNum, 2);
}

TEST_F(MainMenuTest, ClickingTheSelectedTabReopensItsPanelWithoutAnimation) {
    OpenMenu();
    menu->ShopPanelClick();
    Frames(14);
    // The panels go away but the bar still has the shop selected, so the next click lands on the
    // current tab. It has to show the panel again although there is no width to animate.
    menu->SetPanelClick();  // hides the panels
    EXPECT_FALSE(PanelShown("shopPanel"));
    menu->ShopPanelClick();
    EXPECT_FALSE(menu->clickButtonBegin);
    EXPECT_TRUE(PanelShown("shopPanel"));
    EXPECT_FLOAT_EQ(Width(4), 320);
}

TEST_F(MainMenuTest, OpeningTheBoardFacesTheHeroDisplaySideways) {
    OpenMenu();
    // Starts away from 90 so that the angle checked below must come from the click.
    menu->upPanelShowModel->SetEulerAngles({0, 10, 0});
    menu->UpLvButtonClick();
    EXPECT_NEAR(menu->upPanelShowModel->eulerAngles().y, 90, 0.01);
    EXPECT_TRUE(PanelShown("UpLvPanel"));
}

TEST_F(MainMenuTest, StartPlaysTheHighestStageThroughTheLoadingScene) {
    record.maxLv = 12;
    // Differs from maxLv on purpose: the start button has to pick stage 12 and save it as the
    // current one.
    record.nowLv = 0;
    OpenMenu();
    menu->BeginButtonClick();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "beginLoading");
    EXPECT_EQ(Sys::Instance().sceneName, GameDate::Instance().stages.stageArray.at(12).stageMap);
    // The closing comma keeps a longer number such as 120 from matching.
    EXPECT_NE(store->GetString(KeepString::keepStr).find("\"nowLv\": 12,"), std::string::npos);
    // Allows 300 frames, five seconds of game time, for the loading scene to move on; FramesUntil
    // gives -1 if it does not.
    EXPECT_EQ(FramesUntil([&] { return ActiveScene() == "fight2"; }, 60 * 5) > 0, true);
}

TEST_F(MainMenuTest, TheFightTabShowsTheChapterStagesAndBackdropOfTheHighestStage) {
    record.maxLv = 11;
    OpenMenu();
    // This row supplies both the chapter picture and the number in the backdrop's name.
    const Stage& stage = GameDate::Instance().stages.stageArray.at(11);
    EXPECT_EQ(menu->mapImage->sprite, stage.chapterId);
    EXPECT_EQ(menu->bgMaterial->sprite, "background" + std::to_string(stage.backGroundNum));
    EXPECT_EQ(menu->lvText[0]->text, "11");
    EXPECT_EQ(menu->lvText[2]->text, "13");
}

// ---------------------------------------------------------------------------------------------
// Tutorial and sign-in

TEST(BeginUIRules, TutorialRouting) {
    using R = BeginUI::TeacherRoute;
    struct Case {
        int step, maxLv;
        R route;
    };
    // Steps 1, 3 and 5 go to the battle tutorial whatever the stage, while step 7 waits for stage
    // 2: at stage 1 there is no prompt yet. Steps outside the tutorial, such as 8 and -1, route
    // nowhere.
    for (const Case& c : std::vector<Case>{{0, 5, R::None},
                                           {1, 0, R::BattleTutorial},
                                           {3, 0, R::BattleTutorial},
                                           {5, 9, R::BattleTutorial},
                                           {6, 0, R::PromptSix},
                                           {7, 1, R::None},
                                           {7, 2, R::PromptSeven},
                                           {8, 9, R::None},
                                           {-1, 0, R::None}})
        EXPECT_EQ(BeginUI::RouteFor(c.step, c.maxLv), c.route) << c.step << " at stage " << c.maxLv;
}

TEST(BeginUIRules, SignInOffer) {
    // A fixed instant, so the ages below do not depend on the machine's clock.
    const auto now = std::chrono::system_clock::from_time_t(1'700'000'000);
    // Writes the time a given span before now as local time text, the form the rule reads. A
    // negative span gives a time in the future.
    auto ago = [&](std::chrono::system_clock::duration d) {
        const std::time_t t = std::chrono::system_clock::to_time_t(now - d);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return std::string(text);
    };
    struct Case {
        const char* what;
        int step;
        // Number of days already claimed; nullopt stands for a player with no claim stored.
        std::optional<int64_t> signNum;
        std::string lastClaim;
        bool offered;
    };
    // The day's wait is inclusive: 23 hours is too soon and exactly 24 is enough. A claim time
    // that cannot be read does not block the offer, but one in the future does, and so do seven
    // claimed days or a tutorial still running at step 3 or 6.
    const std::vector<Case> cases{
        {"never claimed", 0, std::nullopt, "", true},
        {"tutorial step 7 counts as finished", 7, std::nullopt, "", true},
        {"battle tutorial running", 3, std::nullopt, "", false},
        {"board tutorial running", 6, 2, ago(48h), false},
        {"claimed 23 hours ago", 0, 2, ago(23h), false},
        {"claimed 24 hours ago", 0, 2, ago(24h), true},
        {"claimed days ago", 0, 6, ago(24h * 5), true},
        {"all seven days taken", 0, 7, ago(24h * 5), false},
        {"unreadable claim time", 0, 3, "yesterday-ish", true},
        {"claim time in the future", 0, 3, ago(-30h), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeginUI::ShouldOfferSignIn(c.step, c.signNum, c.lastClaim, now), c.offered) << c.what;
}

TEST_F(MainMenuTest, ReadsTheClaimTimeTheGameWrites) {
    const std::string written = Sys::Instance().GetHttpData();
    auto parsed = Sys::ParseHttpData(written);
    ASSERT_TRUE(parsed);
    // Leaves room for the part of a second that a text in whole seconds cannot hold.
    EXPECT_LT(std::chrono::abs(*parsed - clock.Now()), 1s);
}

TEST_F(MainMenuTest, TheSignInPanelOpensByItselfOnlyAfterADay) {
    store->SetInt(KeepString::signNumStr, 1);
    store->SetString(KeepString::signTimeStr, Sys::Instance().GetHttpData());
    clock.Advance(23h);
    OpenMenu();
    EXPECT_FALSE(PanelShown("signPanel"));

    world->LoadScene("beingUI");
    // The new scene starts on a later frame, so moving the clock after LoadScene still comes
    // before its sign-in check. The claim is then 23 + 1 = 24 hours old.
    clock.Advance(1h);
    Sys::Instance().PoolClear();
    Frames(2);
    EXPECT_TRUE(PanelShown("signPanel"));
    // The menu member was found in the earlier scene, so the parent is compared by name instead.
    EXPECT_EQ(Sys::Instance().insPrefbs["signPanel"]->transform->parent()->gameObject->name, "BeginUI");
}

TEST_F(MainMenuTest, BattleTutorialStepsHandOverToTheTutorialScene) {
    record.newHandTeacherNum = 3;
    OpenMenu();
    // sceneName is where the loading scene will go next, and the menu has handed over to it by the
    // time OpenMenu() returns.
    EXPECT_EQ(Sys::Instance().sceneName, "teacher");
    EXPECT_EQ(ActiveScene(), "beginLoading");
}

TEST_F(MainMenuTest, MenuTutorialPromptsOpenTheirTabUnderTheMask) {
    record.newHandTeacherNum = 7;
    // Stage 2 is the lowest at which step 7 shows its prompt.
    record.maxLv = 2;
    OpenMenu();
    EXPECT_TRUE(menu->teacherPanelSeven->activeSelf());
    EXPECT_FALSE(menu->teacherPanelSix->activeSelf());
    menu->TeacherSevenButtonClick();
    EXPECT_FALSE(menu->teacherPanelSeven->activeSelf());
    EXPECT_TRUE(menu->teacherMask->activeSelf());
    EXPECT_TRUE(PanelShown("friendPanel"));
    // Step seven's mask is lifted by this message as well, despite the six in its name.
    Post(FrameWork::msg::teacherSixOver);
    Frames(1);
    EXPECT_FALSE(menu->teacherMask->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Feedback

TEST_F(MainMenuTest, IconsFlyToTheirCounterAndEachArrivalIsCounted) {
    OpenMenu();
    auto* flyer = world->FindObjectOfType<CoinFly>();
    ASSERT_NE(flyer, nullptr);
    // A grenade burst sends this many icons and the big coin burst twice as many, hence the 4 and
    // 8 expected below.
    flyer->count = 4;
    Post(FrameWork::msg::HandboomEffect, {540, 900, 0});
    Frames(3);
    Post(FrameWork::msg::CoinFlyEffectBig, {540, 900, 0});  // while the grenades are still on their way
    ASSERT_GT(FramesUntil([&] { return recorder.Count("CollectCoin") == 8; }, 240), 0);
    // Extra time after the eighth coin, so a surplus arrival would be counted and the last
    // container can go.
    Frames(30);
    EXPECT_EQ(recorder.Count("CollectHandBoom"), 4);
    EXPECT_EQ(recorder.Count("CollectCoin"), 8);
    EXPECT_EQ(engine::GameObject::Find("coinFlyParent"), nullptr);  // containers go with their last icon
}

TEST_F(MainMenuTest, InforShowShowsTheTextAndReturnsToThePoolAfterTwoSeconds) {
    OpenMenu();
    // The popup takes its text from here, so it is set before the message is posted.
    Sys::Instance().showInforStr = "空间不足!";
    Post(FrameWork::msg::InforShow);
    Frames(2);
    engine::GameObject* popup = engine::GameObject::Find("inforShow");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<InforShow>()->showText->text, "空间不足!");
    EXPECT_EQ(popup->transform->parent(), menu->transform);
    // 2 + 112 = 114 frames is just short of two seconds at 60 per second, and the next ten pass
    // the 120 mark.
    Frames(112);
    EXPECT_TRUE(popup->activeSelf());
    Frames(10);
    EXPECT_FALSE(popup->activeSelf());
    // The popup is switched off and pooled rather than destroyed, so the pointer can still be
    // read. A size of 1 shows it went back once.
    EXPECT_EQ(Sys::Instance().recyclePool["inforShow"].size(), 1u);
}

}  // namespace
