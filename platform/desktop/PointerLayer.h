// The desktop's one pointer layer: SDL mouse and touch events become the engine's pointers.
// The mouse is always pointer 0 and every finger down a pointer of its own from 1 up, so a
// thumb on the battle's stick and a finger on a button are two pointers, whatever the mouse
// does meanwhile. The mouse events SDL makes up from touches (and the touches it makes up
// from the mouse) are dropped, so a drag is never handled twice.
#pragma once

#include <functional>
#include <glm/glm.hpp>

union SDL_Event;

namespace engine {
class InputSystem;
}

namespace desktop {

class PointerLayer {
  public:
    static constexpr int kMousePointer = 0;
    static constexpr int kMaxFingers = 10;

    // Window pixels (origin top-left) to canvas pixels.
    using ToCanvas = std::function<glm::vec2(glm::vec2)>;

    // Feeds one mouse or finger event to input; other events are ignored. Touch positions
    // are fractions of windowSize.
    void Handle(const SDL_Event& event, glm::vec2 windowSize, const ToCanvas& toCanvas,
                engine::InputSystem& input);
    // Forgets every press (the input system releases them itself: focus lost, hidden).
    void Forget();

  private:
    // The slot of a finger (slot i is pointer i + 1), taking the lowest free one for a new
    // finger when allocate is set; -1 when it has none.
    int FingerSlot(long long fingerId, bool allocate);

    bool mouseHeld_ = false;
    long long fingers_[kMaxFingers] = {};
    bool fingerDown_[kMaxFingers] = {};
};

}  // namespace desktop
