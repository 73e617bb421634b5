// Input state per frame, built from the queued pointer and key events.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/World.h"

namespace engine {

namespace {

// KeyName takes the first entry that matches a key, so the order matters where two names share
// one: "return" stands before "enter" and is the name given back for Key::Return, while "enter" is
// only understood as input. Names must be in lower case, because KeyFromName lowers its argument
// before comparing.
constexpr std::array<std::pair<std::string_view, Key>, 16> kKeyNames{{
    {"escape", Key::Escape},
    {"f11", Key::F11},
    {"f12", Key::F12},
    {"space", Key::Space},
    {"return", Key::Return},
    {"enter", Key::Return},
    {"backspace", Key::Backspace},
    {"tab", Key::Tab},
    {"left", Key::LeftArrow},
    {"right", Key::RightArrow},
    {"up", Key::UpArrow},
    {"down", Key::DownArrow},
    {"w", Key::W},
    {"a", Key::A},
    {"s", Key::S},
    {"d", Key::D},
}};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, key] : kKeyNames)
        if (n == lower) return key;
    return std::nullopt;
}

// The view returned points at a string literal, so it stays valid. A key missing from the table
// gives "unknown", which KeyFromName does not turn back into a key.
std::string_view KeyName(Key key) {
    for (auto& [n, k] : kKeyNames)
        if (k == key) return n;
    return "unknown";
}

// ---------------------------------------------------------------------------------------------
// Feeding

InputSystem::InputSystem(World&) {}

// Feeding only queues: position, held state and touches stay as they were until EarlyUpdate
// applies the change. The first event of an id creates its Pointer entry.
void InputSystem::Enqueue(PointerChange change) {
    pointers_[change.pointerId].queue.push_back(change);
}

void InputSystem::PointerDown(int id, glm::vec2 p) {
    Enqueue({PointerChange::Kind::Down, id, p});
}
void InputSystem::PointerMove(int id, glm::vec2 p) {
    Enqueue({PointerChange::Kind::Move, id, p});
}
void InputSystem::PointerUp(int id, glm::vec2 p) {
    Enqueue({PointerChange::Kind::Up, id, p});
}
void InputSystem::KeyDown(Key key) {
    keys_[Index(key)].queue.push_back(true);
}
void InputSystem::KeyUp(Key key) {
    keys_[Index(key)].queue.push_back(false);
}

// Queues a release for whatever would still be down after its queue has run, so the releases show
// up through the normal frame steps rather than at once. For a held pointer with Up, then Down at
// (5, 5) waiting, the replay ends held and an Up at (5, 5) is added.
void InputSystem::ReleaseAll() {
    for (auto& [id, p] : pointers_) {
        // Held once everything queued has been applied?
        bool held = p.held;
        glm::vec2 at = p.position;
        for (const PointerChange& c : p.queue) {
            if (c.kind == PointerChange::Kind::Down) held = true;
            if (c.kind == PointerChange::Kind::Up) held = false;
            at = c.position;
        }
        if (held) p.queue.push_back({PointerChange::Kind::Up, id, at});
    }
    for (KeyState& k : keys_) {
        bool held = k.held;
        for (bool press : k.queue) held = press;
        if (held) k.queue.push_back(false);
    }
}

// Can still be true right after EarlyUpdate: a down and up queued together leave the up for the
// next frame.
bool InputSystem::hasPendingEvents() const {
    for (auto& [id, p] : pointers_)
        if (!p.queue.empty()) return true;
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return !k.queue.empty(); });
}

// ---------------------------------------------------------------------------------------------
// Applying, at the start of a frame

void InputSystem::EarlyUpdate() {
    // Clears the one-frame flags and takes each pointer's starting position before anything is
    // applied, so deltas measure this frame's movement. Touches are rebuilt last because they read
    // the flags the pointer pass sets. mouseHeld_ is not cleared, as it lasts across frames.
    frameChanges_.clear();
    mouseDown_ = mouseUp_ = false;
    for (auto& [id, p] : pointers_) {
        p.lastFramePosition = p.position;
        p.began = p.ended = false;
    }
    for (auto& [id, p] : pointers_) ApplyPointer(id, p);
    ApplyKeys();
    RebuildTouches();
}

void InputSystem::ApplyPointer(int id, Pointer& p) {
    // Moves are applied freely; a press or release ends the frame's share of this pointer,
    // so a quick down+up still shows a pressed frame before the released one.
    bool changedState = false;
    while (!p.queue.empty()) {
        // Copied, not referenced, because pop_front destroys the queued element before Apply reads
        // it.
        const PointerChange change = p.queue.front();
        if (change.kind != PointerChange::Kind::Move && changedState) break;
        p.queue.pop_front();
        // Apply stands on the left of the || so that it still runs once changedState is true; the
        // other way round, moves after a press would be popped and lost.
        changedState = Apply(id, p, change) || changedState;
    }
}

bool InputSystem::AnyOtherHeld(int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [id](const auto& e) { return e.first != id && e.second.held && !e.second.ignored; });
}

bool InputSystem::Apply(int id, Pointer& p, const PointerChange& change) {
    using Kind = PointerChange::Kind;
    // With no primary pointer, pointer 0 still moves the mouse position, so hovering without a
    // press is tracked.
    const bool isPrimary = primary_ == id || (!primary_ && id == 0);
    Kind kind = change.kind;
    if (kind == Kind::Down && p.held) kind = Kind::Move;               // a repeated press is a move
    // An ignored pointer is excepted because its held flag is false too, and its release must
    // reach the Up case to clear the ignored flag.
    if (kind == Kind::Up && !p.held && !p.ignored) kind = Kind::Move;  // a release without a press

    switch (kind) {
        case Kind::Down:
            // With multi-touch off, a press while another finger is down is swallowed: no touch,
            // no mouse change and no entry in frameChanges_. It still returns true, so it uses up
            // this pointer's one press or release for the frame.
            if (!multiTouchEnabled && AnyOtherHeld(id)) {
                p.ignored = true;
                return true;
            }
            p.held = true;
            p.began = true;
            // Moving the starting position as well keeps the jump from the pointer's previous
            // place out of the delta.
            p.position = p.lastFramePosition = change.position;
            pressOrder_.push_back(id);
            // The first press while there is no primary drives the mouse button. When the primary
            // lifts, another finger already down does not take over; the next new press does.
            if (!primary_) {
                primary_ = id;
                mouseDown_ = mouseHeld_ = true;
                mousePosition_ = change.position;
            }
            break;
        case Kind::Move:
            if (p.ignored) return false;
            p.position = change.position;
            if (isPrimary) mousePosition_ = change.position;
            break;
        case Kind::Up:
            if (p.ignored) {
                p.ignored = false;
                return true;
            }
            p.held = false;
            p.ended = true;
            p.position = change.position;
            if (primary_ == id) {
                primary_.reset();
                mouseUp_ = true;
                mouseHeld_ = false;
                mousePosition_ = change.position;
            }
            break;
    }
    // Records the kind as reinterpreted above, so a repeated press appears here as a Move.
    frameChanges_.push_back({kind, id, change.position});
    return kind != Kind::Move;
}

// Applies at most one effective press or release per key each frame and leaves the rest queued. A
// release of a key that isn't held is dropped without using up the frame: with up, down, up queued
// on a free key, this frame shows the press and the next one the release.
void InputSystem::ApplyKeys() {
    for (KeyState& k : keys_) {
        k.down = k.up = false;
        while (!k.queue.empty()) {
            bool press = k.queue.front();
            k.queue.pop_front();
            if (press) {
                k.down = k.held = true;  // a press while held counts again (scripted presses)
                break;
            }
            if (k.held) {
                k.held = false;
                k.up = true;
                break;
            }
        }
    }
}

void InputSystem::RebuildTouches() {
    touches_.clear();
    // Fingers lifted before this frame are gone; those lifted in it are reported as Ended.
    std::erase_if(pressOrder_, [this](int id) {
        const Pointer& p = pointers_[id];
        return !p.held && !p.ended;
    });
    for (int id : pressOrder_) {
        const Pointer& p = pointers_[id];
        if (p.ignored) continue;
        Touch t;
        t.fingerId = id;
        t.position = p.position;
        // A press followed by a move in the same frame reports Began at the moved position with a
        // zero delta; movement counts from the next frame on.
        t.deltaPosition = p.began ? glm::vec2(0) : p.position - p.lastFramePosition;
        t.phase = p.began                           ? TouchPhase::Began
                  : p.ended                         ? TouchPhase::Ended
                  : t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved
                                                    : TouchPhase::Stationary;
        touches_.push_back(t);
        // With multi-touch off, only the earliest pressed finger that isn't ignored is reported,
        // even if several were already down when it was switched off.
        if (!multiTouchEnabled) break;
    }
}

// ---------------------------------------------------------------------------------------------
// Static facade

namespace {

// Looks the system up without creating it. Until there is a world with an InputSystem, the queries
// below answer with neutral values: false, zero or an empty Touch.
InputSystem* CurrentInput() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSystem<InputSystem>() : nullptr;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* in = CurrentInput();
    return in && in->GetMouseButtonUp(button);
}
glm::vec3 Input::mousePosition() {
    auto* in = CurrentInput();
    return in ? glm::vec3(in->mousePosition(), 0.0f) : glm::vec3(0.0f);
}
int Input::touchCount() {
    auto* in = CurrentInput();
    return in ? static_cast<int>(in->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* in = CurrentInput();
    if (!in || index < 0 || index >= static_cast<int>(in->touches().size())) return Touch{};
    return in->touches()[static_cast<size_t>(index)];
}
bool Input::multiTouchEnabled() {
    auto* in = CurrentInput();
    // Reads as enabled while there is no input system to ask.
    return !in || in->multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // Uses GetSystem, unlike the queries, so the input system is created if needed and the setting
    // has somewhere to be kept. Without a world the call does nothing.
    if (World* w = World::CurrentOrNull()) w->GetSystem<InputSystem>().multiTouchEnabled = enabled;
}
bool Input::GetKeyDown(Key key) {
    auto* in = CurrentInput();
    return in && in->GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    auto* in = CurrentInput();
    return in && in->GetKey(key);
}
bool Input::GetKeyUp(Key key) {
    auto* in = CurrentInput();
    return in && in->GetKeyUp(key);
}

}  // namespace engine
