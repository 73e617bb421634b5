// Canvas sizing for the screen aspect, draw order of the UI, and canvas groups.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

glm::vec2 g_referenceSize{Canvas::kReferenceWidth, 1920.0f};
float g_pixelScale = 1.0f;
uint64_t g_awakeChanges = 0;

// Every awake canvas of every world; dead entries are pruned on use.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

}  // namespace

glm::vec2 Canvas::referenceSize() {
    return g_referenceSize;
}

float Canvas::pixelScale() {
    return g_pixelScale;
}

void Canvas::SetPixelScale(float screenPixelsPerCanvasPixel) {
    if (screenPixelsPerCanvasPixel > 0.0f) g_pixelScale = screenPixelsPerCanvasPixel;  // not while minimised
}

void Canvas::SetScreenAspect(float heightOverWidth) {
    if (!(heightOverWidth > 0.0f)) return;  // a minimised window reports no size
    auto& canvases = Registry();
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    // Anchored positions are what layouts mean; local positions follow from them. Read them
    // all under the old size, then put them back under the new one.
    RectTransform::AnchoredList placed;
    for (auto& c : canvases)
        if (RectTransform* rt = c->rectTransform(); rt && c->isRootCanvas()) {
            auto below = rt->CollectAnchoredDescendants();
            placed.insert(placed.end(), below.begin(), below.end());
        }
    g_referenceSize = {kReferenceWidth, kReferenceWidth * heightOverWidth};
    for (auto& c : canvases)
        if (c->isRootCanvas()) c->FitToScreen(g_referenceSize);
    RectTransform::RestoreAnchored(placed);
}

namespace {

// The nearest canvas above this one: from the rect's cached chain, or by walking up from a
// canvas on a plain transform.
Canvas* CanvasAbove(const Canvas& c) {
    if (auto* rt = c.rectTransform()) return rt->parentCanvas();
    Transform* up = c.transform ? c.transform->parent() : nullptr;
    return up ? up->gameObject->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

bool Canvas::isRootCanvas() const {
    return CanvasAbove(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    while (Canvas* up = CanvasAbove(*root)) root = up;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* next = CanvasAbove(*c);
        if (!next) break;
        c = next;
    }
    return c->sortingOrder;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform);
}

void Canvas::FitToScreen(glm::vec2 size) {
    auto* rt = rectTransform();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0);
    rt->sizeDelta = size;
    rt->SetPosition(glm::vec3(0));
    rt->SetRotation(glm::quat(1, 0, 0, 0));
}

void Canvas::Awake() {
    Registry().emplace_back(this);
    ++g_awakeChanges;
    if (isRootCanvas()) FitToScreen(g_referenceSize);
    // A screen with widgets needs pointer events.
    if (!world().FindSystem<EventSystem>()) world().GetSystem<EventSystem>();
}

void Canvas::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    ++g_awakeChanges;
}

const std::vector<Graphic*>& Canvas::GraphicsInDrawOrder(World& world) {
    return world.GetSystem<GraphicDrawList>().Current();
}

void Canvas::AwakeCanvases(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& c : Registry())
        if (Canvas* canvas = c.get(); canvas && !canvas->destroying() && &canvas->world() == &world)
            out.push_back(canvas);
}

uint64_t Canvas::awakeChanges() {
    return g_awakeChanges;
}

// ---------------------------------------------------------------------------------------------
// Canvas groups

namespace {

// Visits the enabled groups from object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
    for (const Transform* t = object ? object->transform : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaFor(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableFor(const GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace engine
