// Hit-testing and pointer event dispatch for the UI.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How each handler interface is called.
template <class I>
struct Handler;
// The primary template has no body, so using Execute with an interface that lacks a specialization
// here fails to compile.
template <>
struct Handler<IPointerDownHandler> {
    static void Call(IPointerDownHandler* h, PointerEventData& d) { h->OnPointerDown(d); }
};
template <>
struct Handler<IPointerUpHandler> {
    static void Call(IPointerUpHandler* h, PointerEventData& d) { h->OnPointerUp(d); }
};
template <>
struct Handler<IPointerClickHandler> {
    static void Call(IPointerClickHandler* h, PointerEventData& d) { h->OnPointerClick(d); }
};
template <>
struct Handler<IBeginDragHandler> {
    static void Call(IBeginDragHandler* h, PointerEventData& d) { h->OnBeginDrag(d); }
};
template <>
struct Handler<IDragHandler> {
    static void Call(IDragHandler* h, PointerEventData& d) { h->OnDrag(d); }
};
template <>
struct Handler<IEndDragHandler> {
    static void Call(IEndDragHandler* h, PointerEventData& d) { h->OnEndDrag(d); }
};
template <>
struct Handler<IDropHandler> {
    static void Call(IDropHandler* h, PointerEventData& d) { h->OnDrop(d); }
};
template <>
struct Handler<IPointerEnterHandler> {
    static void Call(IPointerEnterHandler* h, PointerEventData& d) { h->OnPointerEnter(d); }
};
template <>
struct Handler<IPointerExitHandler> {
    static void Call(IPointerExitHandler* h, PointerEventData& d) { h->OnPointerExit(d); }
};

// The null test comes first, so an emptied Ref can be passed straight in.
bool Usable(const Component* c) {
    return c && !c->destroying() && c->isActiveAndEnabled();
}

template <class I>
bool HasHandler(const GameObject* go) {
    // An inactive or dying object counts as having no handler, so the search up the chain passes
    // over it to its parents.
    if (!go || go->destroying() || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (Usable(c.get()) && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The first object from go up the parent chain with a handler of kind I.
template <class I>
GameObject* FindHandlerUp(GameObject* go) {
    // The search starts at go itself and stops at the nearest match. A hit on a label inside a
    // button therefore finds the button when the label has no handler of that kind.
    for (Transform* t = go ? go->transform : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject)) return t->gameObject;
    return nullptr;
}

// Calls every handler of kind I on go. Handlers may deactivate or destroy objects, so each
// one is re-checked just before its call.
template <class I>
void Execute(GameObject* go, PointerEventData& data) {
    if (!go) return;
    // The handlers are gathered as Refs before the first call, because a handler may change the
    // component list being walked.
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (Usable(c.get()) && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
        if (Component* c = ref.get(); Usable(c)) Handler<I>::Call(dynamic_cast<I*>(c), data);
}

template <class I>
GameObject* ExecuteUp(GameObject* go, PointerEventData& data) {
    // Only the nearest object with a handler gets the event; it does not travel on to that
    // object's parents.
    GameObject* target = FindHandlerUp<I>(go);
    Execute<I>(target, data);
    return target;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// EventTrigger

void EventTrigger::Add(EventTriggerType type, Callback callback) {
    // Several callbacks may share a type; Fire runs them in the order they were added.
    entries_.emplace_back(type, std::move(callback));
}

bool EventTrigger::Handles(EventTriggerType type) const {
    return std::any_of(entries_.begin(), entries_.end(), [type](const auto& e) { return e.first == type; });
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
    // Copied so that a callback may add or remove entries.
    std::vector<Callback> callbacks;
    for (auto& [t, cb] : entries_)
        if (t == type) callbacks.push_back(cb);
    Ref<Component> self(this);
    for (auto& cb : callbacks) {
        // A callback may destroy or disable this trigger, which drops the remaining callbacks. The
        // Ref is tested first, so no member is touched after destruction.
        if (!self || !isActiveAndEnabled()) return;
        cb(data);
    }
}

// ---------------------------------------------------------------------------------------------
// Raycasts

EventSystem::EventSystem(World& world) : world_(world) {
    // The input system is requested here because EarlyUpdate only looks it up with FindSystem and
    // does nothing if there is none.
    world.GetSystem<InputSystem>();
}

template <class F>
void EventSystem::ForEachHit(glm::vec2 p, F&& hit) const {
    // The kept draw list, read from the top; a hit test allocates nothing.
    const std::vector<Graphic*>& graphics = Canvas::GraphicsInDrawOrder(world_);
    // The list runs back to front, so reading it in reverse meets the topmost graphic first. The
    // list is valid only until the world changes, so hit must not alter the world; both callers
    // just record objects.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->CanvasRect().Contains(p) || !g->IsRaycastLocationValid(p)) continue;
        // This walks up the parent chain, so it is left until the flag and shape tests have
        // passed. A graphic blocked by its group is skipped and the one beneath it can be hit.
        if (!CanvasGroup::BlocksRaycastsFor(g->gameObject)) continue;
        if (!hit(g)) return;
    }
}

GameObject* EventSystem::RaycastTop(glm::vec2 canvasPoint) const {
    GameObject* top = nullptr;
    ForEachHit(canvasPoint, [&](Graphic* g) {
        top = g->gameObject;
        // Returning false ends the walk at the first, topmost hit. The result stays null when
        // nothing is hit.
        return false;
    });
    return top;
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 canvasPoint) const {
    std::vector<GameObject*> out;
    ForEachHit(canvasPoint, [&](Graphic* g) {
        // An object with several graphics is listed once, at the place of its topmost one.
        if (std::find(out.begin(), out.end(), g->gameObject) == out.end()) out.push_back(g->gameObject);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void EventSystem::EarlyUpdate() {
    auto* input = world_.FindSystem<InputSystem>();
    if (!input || !sendPointerEvents) return;
    // Copied: a handler may feed the input system (its changes then wait for the next frame).
    auto changes = input->frameChanges();
    // Changes are replayed in order, so a press and release within one frame still give both
    // events.
    for (const PointerChange& c : changes) {
        switch (c.kind) {
            case PointerChange::Kind::Down:
                ProcessPointerDown(c.pointerId, c.position);
                break;
            case PointerChange::Kind::Move:
                ProcessPointerMove(c.pointerId, c.position);
                break;
            case PointerChange::Kind::Up:
                ProcessPointerUp(c.pointerId, c.position);
                break;
        }
    }
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    // The id and kind are set only for a new pointer; later calls return the state with its press,
    // drag and hover intact. Pointer 0 is the mouse.
    if (inserted) {
        it->second.data.pointerId = pointerId;
        it->second.isMouse = pointerId == 0;
    }
    return it->second;
}

void EventSystem::MoveTo(PointerState& s, glm::vec2 position) {
    // The delta needs the old position, so it is taken before the overwrite: from (100, 200) to
    // (110, 195) it is (10, -5).
    s.data.delta = position - s.data.position;
    s.data.position = position;
}

void EventSystem::SyncTargets(PointerState& s) {
    // The event data holds raw pointers while the state holds Refs. Copying them again before
    // events are sent turns a target destroyed by an earlier handler into null.
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
    s.data.pointerEnter = s.hovered.empty() ? nullptr : s.hovered.front().get();
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    // The chain runs from the hit object up to the root, so its front is the object directly under
    // the pointer. A null hit gives an empty chain, and everything hovered is exited.
    for (Transform* t = hit ? hit->transform : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject);
    // Objects in both chains (the shared ancestors) stay hovered and get no events.
    auto inChain = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
    };
    // The old chain is moved out and the new one stored before any handler runs, so the state
    // already describes the new hover. Moving between two buttons in one panel exits the first and
    // then enters the second, with no event for the panel.
    auto old = std::move(s.hovered);
    s.hovered = chain;
    s.data.pointerEnter = hit;
    for (auto& ref : old)
        if (GameObject* g = ref.get(); g && !inChain(chain, g)) Execute<IPointerExitHandler>(g, s.data);
    for (auto& ref : chain)
        if (GameObject* g = ref.get(); g && !inChain(old, g)) Execute<IPointerEnterHandler>(g, s.data);
}

void EventSystem::ExitAll(PointerState& s) {
    UpdateHover(s, nullptr);
}

void EventSystem::ProcessPointerDown(int pointerId, glm::vec2 position) {
    // A second down without an up first ends the earlier press at its last known position, so its
    // target still gets its up event and any end of drag.
    if (StateFor(pointerId).pressed) ProcessPointerUp(pointerId, StateFor(pointerId).data.position);
    PointerState& s = StateFor(pointerId);
    s.data.position = position;
    s.data.pressPosition = position;
    // The position is set directly rather than through MoveTo, so the jump from where the pointer
    // last was is not reported as movement.
    s.data.delta = glm::vec2(0);
    s.data.dragging = false;
    s.data.eligibleForClick = true;
    s.pressed = true;

    GameObject* hit = RaycastTop(position);
    UpdateHover(s, hit);
    // The press target is the first down handler up the chain, or failing that the first
    // click handler, so a click-only widget still gets its click.
    GameObject* press = FindHandlerUp<IPointerDownHandler>(hit);
    if (!press) press = FindHandlerUp<IPointerClickHandler>(hit);
    s.press = press;
    // The drag target is searched for separately and may differ from the press target, as with a
    // button inside a scrolling list.
    s.drag = FindHandlerUp<IDragHandler>(hit);
    SyncTargets(s);
    Execute<IPointerDownHandler>(press, s.data);
}

void EventSystem::ProcessPointerMove(int pointerId, glm::vec2 position) {
    PointerState& s = StateFor(pointerId);
    MoveTo(s, position);
    // Hover is updated even with no press, which is what gives a mouse its enter and exit events.
    UpdateHover(s, RaycastTop(position));
    SyncTargets(s);
    if (!s.pressed) return;
    GameObject* drag = s.drag.get();
    if (!drag) return;
    // The distance is measured from the press point, not from the last move, so slow drags add up:
    // with a threshold of 10, two moves of 6 in one direction reach 12 and begin the drag.
    if (!s.data.dragging && glm::length(position - s.data.pressPosition) >= dragThreshold) {
        // A drag taken over by another object (a list under a button) ends the press: the
        // button is released and will not click.
        if (GameObject* press = s.press.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, s.data);
            s.data.eligibleForClick = false;
            s.press.reset();
        }
        s.data.dragging = true;
        SyncTargets(s);
        Execute<IBeginDragHandler>(s.drag.get(), s.data);
    }
    // The move that begins a drag also sends its first drag event, so the movement that crossed
    // the threshold is reported. The target is fetched again because the begin handler may have
    // destroyed it.
    if (s.data.dragging) {
        SyncTargets(s);
        Execute<IDragHandler>(s.drag.get(), s.data);
    }
}

void EventSystem::ProcessPointerUp(int pointerId, glm::vec2 position) {
    PointerState& s = StateFor(pointerId);
    MoveTo(s, position);
    // An up without a press, such as a second up, only records the position.
    if (!s.pressed) return;
    GameObject* hit = RaycastTop(position);
    if (s.isMouse) UpdateHover(s, hit);
    SyncTargets(s);
    // A touch skips the hover update above, so its data would still name the object from the last
    // move. This must follow SyncTargets, which writes the same field.
    s.data.pointerEnter = hit;
    Execute<IPointerUpHandler>(s.press.get(), s.data);

    // Fetched again, since the up handler may have destroyed the press target.
    GameObject* press = s.press.get();
    // A click needs the nearest click handler under the release point to be the press target
    // itself. Pressing a button and releasing over its label clicks; releasing over another button
    // does not. A drop is tried only when there was no click.
    if (press && s.data.eligibleForClick && FindHandlerUp<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, s.data);
    else if (s.data.dragging)
        ExecuteUp<IDropHandler>(hit, s.data);
    // This comes after the drop, so the drop target acts before the dragged object is told that
    // the drag is over.
    if (s.data.dragging) Execute<IEndDragHandler>(s.drag.get(), s.data);

    // The press is cleared only after the events above, so their handlers still see the dragging
    // flag and the targets.
    s.pressed = false;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    s.press.reset();
    s.drag.reset();
    // A finger lifted is no longer over anything; the mouse keeps hovering.
    if (!s.isMouse) ExitAll(s);
}

}  // namespace engine
