// Whether the player can see and reach the game: the window's focus and whether it is
// minimised. The platform reports changes as they happen; headless runs and tests report them
// by hand. Behaviours hear about each change through onChanged at the start of the next frame,
// in the order the changes happened, so a minimise and a restore that both happen while no
// frame runs (nothing is simulated while minimised) still arrive as two changes.
#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/ui/Event.h"

namespace engine {

class World;

enum class ApplicationChange { FocusLost, FocusGained, Minimized, Restored };

class ApplicationState : public System {
  public:
    explicit ApplicationState(World& world);
    int order() const override { return -990; }  // right after input, before the UI events
    void EarlyUpdate() override;

    // Reports from the platform; a report that changes nothing is dropped.
    void SetFocused(bool focused);
    void SetMinimized(bool minimized);

    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }

    // Called with each change, at the start of the frame after it was reported.
    Event<ApplicationChange> onChanged;

  private:
    bool focused_ = true;
    bool minimized_ = false;
    std::vector<ApplicationChange> pending_;
    std::vector<ApplicationChange> delivering_;
};

}  // namespace engine
