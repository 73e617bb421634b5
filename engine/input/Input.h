// What the game reads of the player's pointers and keys, frame by frame, and the system the
// platform and the automation driver feed.
//
// Pointer and key events are queued and applied at the start of the next frame (before any
// Update), at most one press or release per pointer and per key each frame: a press and a
// release queued together give one frame where the button went down and a later frame where
// it went up, so no script tap is ever lost. Positions are canvas pixels (origin lower-left,
// y up, 1080 wide).
//
// The mouse is the primary pointer: pointer 0, or whichever pointer went down while no other
// was down. Every pressed pointer is also a touch, with its id as the finger id.
#pragma once

#include <array>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class World;

enum class Key {
    Escape,
    F11,
    F12,  // the bug-report capture in the window
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    W,
    A,
    S,
    D,
    Count
};

// "escape", "f11", "f12", "space", "return" (or "enter"), "backspace", "tab", "left", "right", "up",
// "down", "w", "a", "s", "d"; case-insensitive.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer change applied this frame, in the order it happened.
struct PointerChange {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int pointerId;
    glm::vec2 position;
};

class InputSystem : public System {
  public:
    explicit InputSystem(World& world);
    int order() const override { return -1000; }  // first of all systems
    void EarlyUpdate() override;

    // Feeding, from the platform layer or the automation driver.
    void PointerDown(int id, glm::vec2 canvasPos);
    void PointerMove(int id, glm::vec2 canvasPos);
    void PointerUp(int id, glm::vec2 canvasPos);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Releases every pressed pointer and held key (focus lost, window hidden).
    void ReleaseAll();
    bool hasPendingEvents() const;

    // When false, only the first pressed pointer counts; others are ignored until released.
    bool multiTouchEnabled = true;

    // State of the current frame.
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
    // The pointer changes applied this frame; the event system turns them into UI events.
    const std::vector<PointerChange>& frameChanges() const { return frameChanges_; }

  private:
    struct Pointer {
        glm::vec2 position{0};
        glm::vec2 lastFramePosition{0};
        bool held = false;
        bool began = false;    // went down this frame
        bool ended = false;    // went up this frame
        bool ignored = false;  // a second finger while multi-touch is off
        std::deque<PointerChange> queue;
    };
    struct KeyState {
        bool held = false, down = false, up = false;
        std::deque<bool> queue;  // true = press, false = release
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void Enqueue(PointerChange change);
    void ApplyPointer(int id, Pointer& p);
    bool Apply(int id, Pointer& p, const PointerChange& change);
    void ApplyKeys();
    void RebuildTouches();
    bool AnyOtherHeld(int id) const;

    std::map<int, Pointer> pointers_;
    std::vector<int> pressOrder_;  // pressed (or just released) pointers, oldest press first
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::vector<PointerChange> frameChanges_;
    std::vector<Touch> touches_;
    std::optional<int> primary_;
    glm::vec2 mousePosition_{0};
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
};

// Static reads of the current world's input (neutral values when there is none).
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
};

}  // namespace engine
