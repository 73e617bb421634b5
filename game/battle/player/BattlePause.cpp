// Pausing a battle.
#include "game/battle/player/BattlePause.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/AudioManager.h"
#include "game/core/BackKeyTarget.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"

void BattlePause::OnEnable() {
    listener_ = world().GetSystem<engine::ApplicationState>().onChanged.AddListener(
        [this](engine::ApplicationChange change) { OnApplicationChange(change); });
}

void BattlePause::OnDisable() {
    if (auto* state = world().FindSystem<engine::ApplicationState>())
        state->onChanged.RemoveListener(listener_);
    listener_ = 0;
}

void BattlePause::OnDestroy() {
    // Leaving the scene while paused must not leave the next one frozen and silent.
    if (isPaused) Resume();
}

void BattlePause::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // The back key closes what is on top first (an offer, a video, the pause panel itself, whose
    // back key is its resume button); the battle pauses only when nothing is open.
    if (BackKeyTarget::CloseTopmost(world()) != BackKeyTarget::Outcome::NothingOpen) return;
    Pause();
}

void BattlePause::Pause() {
    if (isPaused || !Sys::Instance().fightIsRun) return;
    isPaused = true;
    timeScaleBefore = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0);
    SetSoundPaused(true);
    if (engine::GameObject* panel = pausePanel.get()) {
        panel->SetActive(true);
        panel->transform->SetAsLastSibling();
    }
}

void BattlePause::Resume() {
    if (!isPaused) return;
    isPaused = false;
    engine::Time::SetTimeScale(timeScaleBefore);
    SetSoundPaused(false);
    if (engine::GameObject* confirm = quitConfirmPanel.get()) confirm->SetActive(false);
    if (engine::GameObject* panel = pausePanel.get()) panel->SetActive(false);
}

void BattlePause::QuitBattle() {
    if (!isPaused) return;
    AudioManager::ClickSound();
    if (engine::GameObject* confirm = quitConfirmPanel.get()) {
        confirm->SetActive(true);
        confirm->transform->SetAsLastSibling();
    }
}

void BattlePause::QuitCancel() {
    AudioManager::ClickSound();
    if (engine::GameObject* confirm = quitConfirmPanel.get()) confirm->SetActive(false);
}

void BattlePause::QuitConfirm() {
    if (!isPaused) return;
    AudioManager::ClickSound();
    const bool fighting = Sys::Instance().fightIsRun;
    Resume();
    // The same end as a zombie reaching the gunner: everything stops, the loss is paid on the
    // game-over screen, and that screen leads back to the menu.
    if (fighting) FrameWork::cmessage_center::Post(FrameWork::msg::gameFailed);
}

void BattlePause::OnApplicationChange(engine::ApplicationChange change) {
    // Coming back does not resume by itself: the player picks the moment.
    if (change == engine::ApplicationChange::FocusLost || change == engine::ApplicationChange::Minimized)
        Pause();
}

void BattlePause::SetSoundPaused(bool paused) {
    world().GetSystem<engine::AudioMixer>().SetPaused(paused);
}
