// Pointer events for the UI: the event system hit-tests the topmost widget under each
// pointer and sends press, release, click, drag and hover callbacks to the components that
// implement the handler interfaces below (by multiple inheritance).
//
// Per pointer (mouse = pointer 0, touches by finger id), in the early phase of the frame:
//   down: enter (touch), OnPointerDown to the first handler up the parent chain of the hit;
//         that object becomes the press target, the first IDragHandler up the chain the
//         drag target
//   move: enter/exit as the pointer crosses objects; OnBeginDrag once the pointer has moved
//         more than dragThreshold from the press point, then OnDrag on every move
//   up:   OnPointerUp to the press target; OnPointerClick when released over it, otherwise
//         OnDrop up the chain under the pointer if dragging; OnEndDrag if dragging
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {

class GameObject;
class Graphic;
class InputSystem;
class World;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};               // canvas pixels
    glm::vec2 delta{0};                  // movement since the previous event of this pointer
    glm::vec2 pressPosition{0};          // where the pointer went down
    GameObject* pointerPress = nullptr;  // press target (valid during the callback only)
    GameObject* pointerDrag = nullptr;   // drag target (valid during the callback only)
    GameObject* pointerEnter = nullptr;  // object under the pointer (hit graphic's object)
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    BeginDrag,
    EndDrag
};

// Binds pointer callbacks to an object without subclassing. Like any handler it receives
// every kind of pointer event (so it is the press and drag target of its object); kinds it
// has no callback for do nothing.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
  public:
    using Callback = std::function<void(PointerEventData&)>;

    void Add(EventTriggerType type, Callback callback);
    bool Handles(EventTriggerType type) const;

    void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }
    void OnDrop(PointerEventData& d) override { Fire(EventTriggerType::Drop, d); }
    void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }

    std::string TypeName() const override { return "EventTrigger"; }

  private:
    void Fire(EventTriggerType type, PointerEventData& data);
    std::vector<std::pair<EventTriggerType, Callback>> entries_;
};

class EventSystem : public System {
  public:
    explicit EventSystem(World& world);
    int order() const override { return -900; }  // right after the InputSystem
    void EarlyUpdate() override;

    // Distance in canvas pixels a pressed pointer must travel before a drag begins.
    float dragThreshold = 10.0f;
    // When false, no pointer events are sent (pointers still go to Input).
    bool sendPointerEvents = true;

    // The object of the topmost raycast-target graphic at a canvas point, or null.
    GameObject* RaycastTop(glm::vec2 canvasPoint) const;
    // Every object hit at the point, topmost first.
    std::vector<GameObject*> RaycastAll(glm::vec2 canvasPoint) const;

    // Low-level entry points used by the early phase (and by tests that bypass Input).
    void ProcessPointerDown(int pointerId, glm::vec2 position);
    void ProcessPointerMove(int pointerId, glm::vec2 position);
    void ProcessPointerUp(int pointerId, glm::vec2 position);

  private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Ref<GameObject> clickTarget;           // click handler up the chain at press time
        std::vector<Ref<GameObject>> hovered;  // hit object and its ancestors, innermost first
        bool pressed = false;
        bool isMouse = false;
    };

    PointerState& StateFor(int pointerId);
    void UpdateHover(PointerState& state, GameObject* hit);
    void ExitAll(PointerState& state);
    void MoveTo(PointerState& state, glm::vec2 position);
    void SyncTargets(PointerState& state);
    // Calls hit with each graphic under the point, topmost first, until it returns false.
    template <class F>
    void ForEachHit(glm::vec2 canvasPoint, F&& hit) const;

    World& world_;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
