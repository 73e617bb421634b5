// The transform of a UI object: a rectangle placed relative to its parent's rectangle by
// anchors (fractions of the parent rect), a pivot (fraction of its own rect) and a size.
//
// The local position stays the single source of truth, so Transform::SetPosition on a UI
// object under a canvas puts its pivot at that canvas pixel; anchoredPosition is derived
// from it: the pivot's offset from the anchor reference point (the anchors' point, or for
// stretched anchors the point of the anchor box at the pivot fraction).
//
// So writing the anchor or size fields directly leaves objects where they are: set anchors,
// pivot and size first and the position last, or use SetAnchors / SetSizeDelta, which keep
// the anchored positions (the object, and the children, stay put relative to their anchors).
//
// The fields are plain and written freely, so sizes are worked out from them when asked: two
// multiply-adds a level up the chain. What is kept is what used to make that walk dear: the
// parent's rectangle, the nearest canvas and whether this object is a root canvas, looked up
// again only after a parent link or a canvas changed somewhere.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    // Size minus the size of the anchor box (the plain size when both anchors coincide).
    glm::vec2 sizeDelta{100, 100};

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors at the parent's corners with the given corner offsets (zero = fill the parent).
    void Stretch(glm::vec2 offsetMinValue = {0, 0}, glm::vec2 offsetMaxValue = {0, 0});
    // New anchors (one point, e.g. {0, 1} = upper left, or a box), keeping the anchored
    // position: the object moves with its anchors.
    void SetAnchors(glm::vec2 anchor) { SetAnchors(anchor, anchor); }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // A new size; children keep their anchored positions, so edge-anchored ones follow.
    void SetSizeDelta(glm::vec2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Runs change (which may resize this rectangle) and then restores the anchored position
    // of every RectTransform below this one.
    template <class F>
    void KeepingChildrenAnchored(F&& change) {
        AnchoredList& placed = BorrowAnchoredList();  // kept between calls: no allocation
        CollectAnchoredDescendants(placed);
        change();
        RestoreAnchored(placed);
        ReturnAnchoredList();
    }

    // Rectangle in local space, relative to the pivot.
    Rect rect() const;
    glm::vec2 size() const;
    // Rectangle in canvas pixels with every parent's scale applied (bounding box of the
    // transformed corners).
    Rect CanvasRect() const;
    // The four corners in canvas pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(glm::vec3 out[4]) const;

    // The parent's rectangle in this object's local frame; empty when the parent is not a
    // RectTransform.
    Rect parentRect() const;
    // A new widget starts centred on its anchors, as authors expect.
    void OnCreated() override { SetAnchoredPosition({0, 0}); }
    // The nearest canvas up the chain (this object included), or null.
    Canvas* canvas() const { return Chain().canvas(); }
    // The nearest canvas strictly above this object, or null.
    Canvas* parentCanvas() const { return Chain().above; }

    std::string TypeName() const override { return "RectTransform"; }

    using AnchoredList = std::vector<std::pair<RectTransform*, glm::vec2>>;
    AnchoredList CollectAnchoredDescendants() const;
    void CollectAnchoredDescendants(AnchoredList& out) const;  // appends
    static void RestoreAnchored(const AnchoredList& placed);

  private:
    static AnchoredList& BorrowAnchoredList();
    static void ReturnAnchoredList();

    // What this object's place in the hierarchy says, as of one hierarchy version.
    struct ChainFacts {
        uint64_t version = ~uint64_t{0};
        RectTransform* parentRect = nullptr;
        Canvas* own = nullptr;    // a canvas on this object
        Canvas* above = nullptr;  // the nearest canvas on a parent, grandparent ...
        // The same two canvases as objects, so the check below needs no Canvas.
        const Object* ownObject = nullptr;
        const Object* aboveObject = nullptr;
        Canvas* canvas() const { return own ? own : above; }
        bool rootCanvas() const { return own && !above; }
        // A canvas marked for destruction stops counting at once (lookups skip it), before
        // the end-of-frame flush frees it and bumps the version.
        bool current() const {
            return version == hierarchyVersion() && !(ownObject && ownObject->destroying()) &&
                   !(aboveObject && aboveObject->destroying());
        }
    };
    // Asked several times for each placement of a widget, so the check is inline.
    const ChainFacts& Chain() const { return chain_.current() ? chain_ : RefreshChain(); }
    const ChainFacts& RefreshChain() const;
    static Rect ParentRectOf(const ChainFacts& chain);
    glm::vec2 SizeOf(const ChainFacts& chain) const;
    Rect RectOf(const ChainFacts& chain) const;

    glm::vec2 AnchorReference() const;

    mutable ChainFacts chain_;
};

}  // namespace engine
