// Anchor, pivot and size arithmetic of UI rectangles.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

const RectTransform::ChainFacts& RectTransform::RefreshChain() const {
    ChainFacts facts;
    facts.version = hierarchyVersion();
    facts.parentRect = dynamic_cast<RectTransform*>(parent());
    facts.own = gameObject ? gameObject->GetComponent<Canvas>() : nullptr;
    if (facts.parentRect)
        facts.above = facts.parentRect->canvas();
    else if (parent())
        facts.above = parent()->gameObject->GetComponentInParent<Canvas>();
    facts.ownObject = facts.own;
    facts.aboveObject = facts.above;
    chain_ = facts;
    return chain_;
}

Rect RectTransform::parentRect() const {
    return ParentRectOf(Chain());
}

// The chain is looked up once per rectangle: a widget placed every frame asks for its
// parent's rectangle each time.
Rect RectTransform::ParentRectOf(const ChainFacts& chain) {
    return chain.parentRect ? chain.parentRect->RectOf(chain.parentRect->Chain()) : Rect{};
}

glm::vec2 RectTransform::SizeOf(const ChainFacts& chain) const {
    // A root canvas always spans the logical screen, whatever its fields say, so widgets built
    // before the canvas woke up already see the right parent size.
    if (chain.rootCanvas()) return Canvas::referenceSize();
    return (anchorMax - anchorMin) * ParentRectOf(chain).size() + sizeDelta;
}

Rect RectTransform::RectOf(const ChainFacts& chain) const {
    glm::vec2 s = SizeOf(chain);
    // The root canvas keeps its pivot at its lower-left corner: the canvas origin.
    glm::vec2 p = chain.rootCanvas() ? glm::vec2(0) : pivot;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::size() const {
    return SizeOf(Chain());
}

Rect RectTransform::rect() const {
    return RectOf(Chain());
}

glm::vec2 RectTransform::AnchorReference() const {
    Rect parent = parentRect();
    glm::vec2 lo = parent.min() + anchorMin * parent.size();
    glm::vec2 hi = parent.min() + anchorMax * parent.size();
    return lo + pivot * (hi - lo);
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    glm::vec3 local = localPosition();
    glm::vec2 at = AnchorReference() + p;
    SetLocalPosition({at.x, at.y, local.z});
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 shift = v - offsetMin();
    glm::vec2 anchored = anchoredPosition();
    sizeDelta -= shift;
    SetAnchoredPosition(anchored + shift * (glm::vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 shift = v - offsetMax();
    glm::vec2 anchored = anchoredPosition();
    sizeDelta += shift;
    SetAnchoredPosition(anchored + shift * pivot);
}

void RectTransform::Stretch(glm::vec2 offsetMinValue, glm::vec2 offsetMaxValue) {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    sizeDelta = offsetMaxValue - offsetMinValue;
    SetAnchoredPosition(offsetMinValue + sizeDelta * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float length) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 value = sizeDelta;
    value[a] = length - (anchorMax[a] - anchorMin[a]) * parentRect().size()[a];
    SetSizeDelta(value);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin && max == anchorMax) return;  // widgets placed every frame change nothing
    glm::vec2 anchored = anchoredPosition();
    KeepingChildrenAnchored([&] {
        anchorMin = min;
        anchorMax = max;
    });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (value == sizeDelta) return;
    KeepingChildrenAnchored([&] { sizeDelta = value; });
}

namespace {

void CollectBelow(const Transform* t, RectTransform::AnchoredList& out) {
    for (Transform* child : t->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            out.emplace_back(rt, rt->anchoredPosition());
            CollectBelow(rt, out);
        }
}

}  // namespace

RectTransform::AnchoredList RectTransform::CollectAnchoredDescendants() const {
    AnchoredList out;
    CollectBelow(this, out);
    return out;
}

void RectTransform::CollectAnchoredDescendants(AnchoredList& out) const {
    CollectBelow(this, out);
}

namespace {
// One list per nesting level of KeepingChildrenAnchored (a change may resize other widgets).
thread_local std::deque<RectTransform::AnchoredList> g_anchoredLists;  // growing keeps references
thread_local size_t g_anchoredDepth = 0;
}  // namespace

RectTransform::AnchoredList& RectTransform::BorrowAnchoredList() {
    if (g_anchoredLists.size() <= g_anchoredDepth) g_anchoredLists.resize(g_anchoredDepth + 1);
    AnchoredList& list = g_anchoredLists[g_anchoredDepth++];
    list.clear();
    return list;
}

void RectTransform::ReturnAnchoredList() {
    --g_anchoredDepth;
}

// Anchored positions depend only on the parents' rectangles, not on their positions, so the
// order of restoring does not matter.
void RectTransform::RestoreAnchored(const AnchoredList& placed) {
    for (auto& [rt, anchored] : placed) rt->SetAnchoredPosition(anchored);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    Rect r = rect();
    glm::mat4 m = localToWorldMatrix();
    const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::CanvasRect() const {
    glm::vec3 corners[4];
    GetWorldCorners(corners);
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
