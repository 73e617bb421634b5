// Pausing a battle: Escape (the phone's back key), the pause button, losing the window's focus
// or minimising it stops the battle's clock (time scale 0) and its sounds under the pause
// panel; Escape or the panel's resume button carries on where it stopped. Escape closes the
// topmost open panel first (an offer over the battle, the pause panel itself) and pauses only
// when no panel is open. Only a running fight pauses: the fly-in and the fight itself, not the
// game-over screen. From the panel the player may also leave the battle, after a confirmation,
// which ends it as a lost one (the game-over screen then leads back to the menu), and switch
// the music and the sound effects.
#pragma once

#include <string>

#include "engine/core/ApplicationState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"

class BattlePause : public engine::Component {
  public:
    engine::Ref<engine::GameObject> pausePanel;        // shown while paused; its back key resumes
    engine::Ref<engine::GameObject> quitConfirmPanel;  // "leaving loses the battle" over the panel
    bool isPaused = false;
    double timeScaleBefore = 1.0;  // restored on resume (another freeze may have been on)

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // The pause button, Escape, focus loss and minimising. Nothing while paused or once the
    // fight has ended.
    void Pause();
    // The panel's resume button (Escape presses it while the panel is on top).
    void Resume();
    // The panel's quit button: asks first, since leaving counts as a lost battle.
    void QuitBattle();
    // The confirmation's buttons: the battle ends as lost, or the pause panel stays.
    void QuitConfirm();
    void QuitCancel();

    std::string TypeName() const override { return "BattlePause"; }

  private:
    void OnApplicationChange(engine::ApplicationChange change);
    void SetSoundPaused(bool paused);
    engine::ListenerId listener_ = 0;
};
