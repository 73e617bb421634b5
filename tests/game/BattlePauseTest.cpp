// Pausing a battle: Escape, the pause button, focus loss and minimising freeze the battle's
// clock and sounds under the pause panel until the player resumes.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "content/battle/BattleSceneParts.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/player/BattlePause.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/NeedMorePanel.h"

namespace {

// Builds the battle's player side on a headless world and checks that a pause takes hold, and lets
// go, as a whole. A pause shows in three places: the world's time scale, the audio mixer's paused
// flag and the pause panel. Tests send a key press, a button click or a window change, run a few
// frames where needed, then ask Frozen or Running about all three together. The fight flag in Sys
// must be on for a pause to start, and the time scale must be put back after each test.
class BattlePauseTest : public GameFixture {
  protected:
    // The canvas comes first because the built parts hang from its transform, and BattlePause can
    // be looked up only after BuildPlayerSide has made it. The fight flag is set by hand, since a
    // battle that is not running refuses to pause.
    BattlePauseTest() {
        RegisterContent();
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        content::battle::BattleSceneParts parts;
        parts.sceneName = "fight1";
        parts.hud = canvas->transform;
        parts.uiParent = canvas->transform;
        content::battle::BuildPlayerSide(*world, parts);
        pause = canvas->GetComponentInChildren<BattlePause>();
        Sys::Instance().fightIsRun = true;
        Frames(1);
    }
    // One test ends with the scale still at 0, so it goes back to 1 here and no freeze is left
    // behind.
    ~BattlePauseTest() override { engine::Time::SetTimeScale(1.0); }

    // Down and up both go in before the next frame, so one call is one complete tap and toggles
    // the pause once.
    void PressEscape() {
        auto& input = world->GetSystem<engine::InputSystem>();
        input.KeyDown(engine::Key::Escape);
        input.KeyUp(engine::Key::Escape);
        Frames(2);
    }
    // Not the opposite of Running: a stopped clock with the sound still playing makes both false,
    // so a half-applied pause fails whichever of the two a test expects.
    bool Frozen() const {
        return world->time().timeScale == 0.0 && world->GetSystem<engine::AudioMixer>().paused() &&
               pause->pausePanel->activeSelf();
    }
    bool Running() const {
        return world->time().timeScale == 1.0 && !world->GetSystem<engine::AudioMixer>().paused() &&
               !pause->pausePanel->activeSelf();
    }
    // Gives null when no button bears the name, so the pause and resume test asserts the lookup
    // before it invokes onClick.
    engine::Button* ButtonNamed(const char* name) {
        for (engine::Button* b : world->FindObjectsOfType<engine::Button>())
            if (b->gameObject->name == name) return b;
        return nullptr;
    }

    // The grenade offer the battle opens when the player has none left.
    engine::GameObject* OpenOffer() {
        GameDate::Instance().LoadInfor();  // the tables, as the battle loads them
        Sys::Instance().NeedMoreGoldOrHandBoom(canvas->transform, 2);
        Frames(1);
        auto offers = world->FindObjectsOfType<NeedMorePanel>();
        // One test opens the offer twice, so the list may still hold the earlier panel; the last
        // entry is taken as the new one.
        return offers.empty() ? nullptr : offers.back()->gameObject;
    }

    engine::GameObject* canvas = nullptr;
    BattlePause* pause = nullptr;
};

TEST_F(BattlePauseTest, EscapePausesAndResumes) {
    ASSERT_TRUE(pause);
    ASSERT_TRUE(Running());
    PressEscape();
    EXPECT_TRUE(Frozen());
    const double before = world->time().time;
    Frames(30);
    // A scale of 0 adds nothing to the clock, so the times compare exactly: half a second of
    // frames would show even a tiny leak.
    EXPECT_EQ(world->time().time, before) << "battle time stands still";
    PressEscape();
    EXPECT_TRUE(Running());
}

TEST_F(BattlePauseTest, EscapeClosesThePanelOnTopAndPausesOnlyWhenNothingIsOpen) {
    engine::GameObject* offer = OpenOffer();
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    PressEscape();
    EXPECT_FALSE(offer->activeSelf()) << "the offer closed";
    EXPECT_TRUE(Running()) << "and the battle did not pause";
    PressEscape();
    EXPECT_TRUE(Frozen()) << "nothing open: the battle pauses";
    PressEscape();
    EXPECT_TRUE(Running());

    // Paused over an open offer (the window lost focus): the pause panel is on top.
    offer = OpenOffer();
    ASSERT_TRUE(offer);
    pause->Pause();
    PressEscape();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(offer->activeSelf());
    PressEscape();
    EXPECT_FALSE(offer->activeSelf());
    // Checked so that the second Escape is known to have gone to the offer alone, without also
    // starting a new pause.
    EXPECT_FALSE(pause->isPaused);
}

// No frame runs between a click and its check, so the handler itself must switch clock, sound and
// panel at once.
TEST_F(BattlePauseTest, TheButtonsPauseAndResume) {
    ASSERT_TRUE(ButtonNamed("Pause"));
    ButtonNamed("Pause")->onClick.Invoke();
    EXPECT_TRUE(Frozen());
    ASSERT_TRUE(ButtonNamed("Resume"));
    ButtonNamed("Resume")->onClick.Invoke();
    EXPECT_TRUE(Running());
}

// Leaving from the pause panel asks first; cancelling keeps the battle paused, confirming
// ends it as a lost one (the same message as a zombie reaching the gunner) and unfreezes it.
TEST_F(BattlePauseTest, QuittingAsksFirstAndEndsTheBattleAsLost) {
    struct Recorder : FrameWork::IMessage {
        int failed = 0;
        void message(const FrameWork::s_message& m) override {
            failed += m.m_type == FrameWork::msg::gameFailed;
        }
    } recorder;
    // The bus holds a pointer to a local, so it must be removed before the test returns. Only
    // EXPECT checks stand in between, because a failed ASSERT would return early and skip the
    // removal.
    FrameWork::cmessage_center::instance()->add_handle(&recorder);
    pause->Pause();
    ButtonNamed("QuitBattle")->onClick.Invoke();
    EXPECT_TRUE(pause->quitConfirmPanel->activeSelf());
    ButtonNamed("QuitCancel")->onClick.Invoke();
    EXPECT_FALSE(pause->quitConfirmPanel->activeSelf());
    // Frames run before the count is read, so a failure message delivered later than the click
    // would still be caught.
    Frames(2);
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(recorder.failed, 0);
    ButtonNamed("QuitBattle")->onClick.Invoke();
    ButtonNamed("QuitConfirm")->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(pause->quitConfirmPanel->activeSelf());
    EXPECT_EQ(recorder.failed, 1);
    FrameWork::cmessage_center::instance()->remove_handle(&recorder);
}

// The panel's switches are the settings' own: they keep the setting in the save record.
TEST_F(BattlePauseTest, ThePanelSwitchesTheMusicAndTheSoundEffects) {
    pause->Pause();
    ButtonNamed("MusicButtonClick")->onClick.Invoke();
    ButtonNamed("SEButtonClick")->onClick.Invoke();
    EXPECT_EQ(GameDate::Instance().date.music, 0);
    EXPECT_EQ(GameDate::Instance().date.se, 0);
    // Read from the settings store and not from GameDate, so a switch that changed the value in
    // memory alone would fail.
    auto stored = Date::FromJson(store->GetString(KeepString::keepStr));
    ASSERT_TRUE(stored.Ok());
    EXPECT_EQ(stored.value->music, 0);
    EXPECT_EQ(stored.value->se, 0);
    ButtonNamed("MusicButtonClick")->onClick.Invoke();
    EXPECT_EQ(GameDate::Instance().date.music, 1);
}

TEST_F(BattlePauseTest, LosingTheWindowPausesAndComingBackDoesNotResume) {
    auto& app = world->GetSystem<engine::ApplicationState>();
    app.SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Frozen());
    app.SetFocused(true);
    Frames(1);
    EXPECT_TRUE(Frozen()) << "the player picks the moment to carry on";
    PressEscape();
    EXPECT_TRUE(Running());

    // Minimised and restored with no frame between (nothing runs while minimised).
    app.SetMinimized(true);
    // The state is back to normal before a frame runs, so looking at the current state once a
    // frame would miss it; the change itself has to be remembered.
    app.SetMinimized(false);
    Frames(1);
    EXPECT_TRUE(Frozen());
}

TEST_F(BattlePauseTest, AFinishedFightDoesNotPause) {
    Sys::Instance().fightIsRun = false;
    PressEscape();
    world->GetSystem<engine::ApplicationState>().SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Running());
}

TEST_F(BattlePauseTest, ResumingRestoresAFreezeThatWasAlreadyOn) {
    engine::Time::SetTimeScale(0.0);  // the grenade offer has frozen the battle
    PressEscape();
    // The clock already stood at 0, so the time scale cannot prove that the pause began; isPaused
    // can.
    ASSERT_TRUE(pause->isPaused);
    PressEscape();
    EXPECT_FALSE(pause->isPaused);
    EXPECT_EQ(world->time().timeScale, 0.0);
}

TEST_F(BattlePauseTest, LeavingWhilePausedUnfreezesTheGame) {
    PressEscape();
    ASSERT_TRUE(Frozen());
    world->Destroy(pause->gameObject);
    Frames(1);
    // The pause component went with its object, so Frozen and Running, which read its panel, can
    // no longer be used; clock and sound are read directly.
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_FALSE(world->GetSystem<engine::AudioMixer>().paused());
}

}  // namespace
