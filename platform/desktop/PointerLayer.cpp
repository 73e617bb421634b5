// The desktop's mouse and touch pointers.
#include "platform/desktop/PointerLayer.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/input/Input.h"

namespace desktop {

// Turns SDL mouse and finger events into pointer down, move and up calls on the input system.
// Handle first drops made-up events, then tracks the left button in mouseHeld_ or asks FingerSlot
// for the finger's slot, which is claimed on finger down and freed on finger up. Forget clears
// both kinds of press without calling the input system, so the release that follows a forgotten
// press finds no record and is dropped.
int PointerLayer::FingerSlot(long long fingerId, bool allocate) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerDown_[i] && fingers_[i] == fingerId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingerDown_[i]) continue;
        fingerDown_[i] = true;
        fingers_[i] = fingerId;
        return i;
    }
    return -1;  // more fingers than we track
}

// The ids in fingers_ may stay stale, since FingerSlot reads an id only where fingerDown_ is set.
void PointerLayer::Forget() {
    mouseHeld_ = false;
    std::fill(std::begin(fingerDown_), std::end(fingerDown_), false);
}

void PointerLayer::Handle(const SDL_Event& event, glm::vec2 windowSize, const ToCanvas& toCanvas,
                          engine::InputSystem& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events made up from touches would handle every drag twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A second down, or an up with no press on record, stops here, so downs and ups reach
            // input in strict alternation.
            if (down == mouseHeld_) return;
            mouseHeld_ = down;
            const glm::vec2 p =
                toCanvas({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (down)
                input.PointerDown(kMousePointer, p);
            else
                input.PointerUp(kMousePointer, p);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.PointerMove(kMousePointer, toCanvas({static_cast<float>(event.motion.x),
                                                       static_cast<float>(event.motion.y)}));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            break;
        default:
            return;
    }
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
    const int slot = FingerSlot(static_cast<long long>(event.tfinger.fingerId), event.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    // Slot 0 becomes pointer 1 and slot 9 pointer 10, which leaves 0 to the mouse.
    const int id = kMousePointer + 1 + slot;
    const glm::vec2 p = toCanvas({event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y});
    if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(id, p);
    } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(id, p);
    } else {
        input.PointerUp(id, p);
        // From here the next new finger may take this slot, and with it the same pointer id.
        fingerDown_[slot] = false;
    }
}

}  // namespace desktop
