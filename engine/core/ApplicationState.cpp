// The window's focus and minimised state as the game hears about them.
#include "engine/core/ApplicationState.h"

namespace engine {

ApplicationState::ApplicationState(World&) {}

void ApplicationState::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    pending_.push_back(focused ? ApplicationChange::FocusGained : ApplicationChange::FocusLost);
}

void ApplicationState::SetMinimized(bool minimized) {
    if (minimized == minimized_) return;
    minimized_ = minimized;
    pending_.push_back(minimized ? ApplicationChange::Minimized : ApplicationChange::Restored);
}

void ApplicationState::EarlyUpdate() {
    // Swap first: a listener that reports another change makes it wait for the next frame.
    delivering_.clear();
    delivering_.swap(pending_);
    for (ApplicationChange change : delivering_) onChanged.Invoke(change);
}

}  // namespace engine
