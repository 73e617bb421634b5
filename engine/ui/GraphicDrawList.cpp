// The UI's kept draw list: gathered per root canvas on a change of shape, selected and
// sorted on a change of activity or canvas sorting.
#include "engine/ui/GraphicDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Where an object stands in the world's hierarchy order: its scene (the active scene first,
// the persistent root last), then its place among the siblings at each level from the root.
std::vector<size_t> HierarchyKey(const World& world, const Transform& t) {
    std::vector<size_t> key;
    const Transform* at = &t;
    for (; at->parent(); at = at->parent()) {
        const auto& siblings = at->parent()->children();
        key.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    const Scene* scene = at->gameObject->scene();
    const auto& roots = scene ? scene->roots() : std::vector<Transform*>{};
    key.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), at) - roots.begin()));
    key.push_back(scene == world.activeScene() ? 0 : scene == world.persistentScene() ? 2 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

const std::vector<Graphic*>& GraphicDrawList::Current() {
    // Read every time: sorting orders are plain fields that may be written at any moment.
    const bool resorted = CanvasesChanged();
    const bool reshaped = TreesChanged();
    if (reshaped) Gather();
    if (reshaped || resorted || activitySeen_ != world_.activityChanges()) Select();
    return drawn_;
}

bool GraphicDrawList::CanvasesChanged() {
    Canvas::AwakeCanvases(world_, awake_);
    canvasesNow_.clear();
    for (const Canvas* c : awake_)
        canvasesNow_.push_back({c, c->sortingOrder, c->overrideSorting, c->enabled()});
    if (canvasesNow_ == canvases_) return false;
    canvases_.swap(canvasesNow_);
    return true;
}

bool GraphicDrawList::TreesChanged() {
    // The trees that hold root canvases, each with the count of its changes of shape.
    treesNow_.clear();
    for (const CanvasSorting& c : canvases_)
        if (c.canvas->isRootCanvas()) {
            const Transform* root = c.canvas->transform->root();
            treesNow_.push_back({root->handle(), root->shapeChanges()});
        }
    const bool changed = !known_ || treesNow_ != trees_ || rootsSeen_ != world_.rootsChanges() ||
                         registrySeen_ != Canvas::awakeChanges();
    trees_.swap(treesNow_);
    rootsSeen_ = world_.rootsChanges();
    registrySeen_ = Canvas::awakeChanges();
    known_ = true;
    return changed;
}

void GraphicDrawList::Gather() {
    ++gathers_;
    // Only a root canvas's subtree can hold graphics that draw; the roots go in the world's
    // hierarchy order, so their graphics come out as a walk of the whole world would meet them.
    struct Root {
        std::vector<size_t> key;
        Canvas* canvas;
    };
    std::vector<Root> roots;
    for (const CanvasSorting& c : canvases_) {
        auto* canvas = const_cast<Canvas*>(c.canvas);
        if (canvas->isRootCanvas()) roots.push_back({HierarchyKey(world_, *canvas->transform), canvas});
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.key < b.key; });
    listed_.clear();
    std::vector<Transform*> pending;
    for (const Root& root : roots) {
        pending.assign(1, root.canvas->transform);
        while (!pending.empty()) {
            Transform* t = pending.back();
            pending.pop_back();
            t->gameObject->GetComponents(scratch_);
            for (Graphic* g : scratch_)
                if (Canvas* c = g->canvas()) listed_.push_back({g, c});
            const auto& children = t->children();
            for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i]);
        }
    }
}

void GraphicDrawList::Select() {
    ++sorts_;
    activitySeen_ = world_.activityChanges();
    sorted_.clear();
    for (size_t i = 0; i < listed_.size(); ++i) {
        const Listed& entry = listed_[i];
        Graphic* g = entry.graphic;
        const GameObject* object = g->gameObject;
        if (!object->activeInHierarchy() || object->destroying() || g->destroying() || !g->enabled())
            continue;
        if (!entry.canvas->enabled()) continue;
        sorted_.push_back({entry.canvas->effectiveSortingOrder(), static_cast<uint32_t>(i), g});
    }
    auto before = [](const Sorted& a, const Sorted& b) {
        return a.order != b.order ? a.order < b.order : a.position < b.position;
    };
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), before))
        std::sort(sorted_.begin(), sorted_.end(), before);
    drawn_.clear();
    for (const Sorted& s : sorted_) drawn_.push_back(s.graphic);
}

}  // namespace engine
