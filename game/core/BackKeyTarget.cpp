// Finding the panel on top for the back key.
#include "game/core/BackKeyTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

BackKeyTarget::Outcome BackKeyTarget::CloseTopmost(engine::World& world) {
    BackKeyTarget* top = nullptr;
    int topOrder = 0;
    world.ForEachInHierarchy([&](engine::GameObject* g) {
        // An object already being destroyed is passed over, so a second press before it is gone
        // reaches the panel beneath.
        if (g->destroying() || !g->activeInHierarchy()) return;
        auto* target = g->GetComponent<BackKeyTarget>();
        if (!target || !target->enabled()) return;
        engine::Canvas* canvas = g->GetComponentInParent<engine::Canvas>();
        // A panel outside any canvas ranks as order 0.
        const int order = canvas ? canvas->effectiveSortingOrder() : 0;
        // Hierarchy order is draw order, so a later one at the same sorting order is on top.
        if (!top || order >= topOrder) {
            // For orders 0, 5, 5 and 2 in hierarchy order, the third panel wins.
            top = target;
            topOrder = order;
        }
    });
    if (!top) return Outcome::NothingOpen;
    // The search ends at a holding panel; the ones below it are not tried.
    if (!top->onBack) return Outcome::Held;
    auto close = top->onBack;  // the call may destroy the target
    close();
    return Outcome::Closed;
}

BackKeyTarget* BackKeyTarget::PressOnBack(engine::GameObject* panel, engine::Button* button) {
    auto* target = panel->AddComponent<BackKeyTarget>();
    // The weak reference makes the press do nothing once the button is destroyed, though
    // CloseTopmost still reports Closed.
    target->onBack = [ref = engine::Ref<engine::Button>(button)] {
        if (engine::Button* b = ref.get()) b->Press();
    };
    return target;
}

BackKeyTarget* BackKeyTarget::HideOnBack(engine::GameObject* panel) {
    auto* target = panel->AddComponent<BackKeyTarget>();
    target->onBack = [ref = engine::Ref<engine::GameObject>(panel)] {
        if (engine::GameObject* p = ref.get()) p->SetActive(false);
    };
    return target;
}

// Leaving onBack empty is what makes CloseTopmost answer Held.
BackKeyTarget* BackKeyTarget::HoldBack(engine::GameObject* panel) {
    return panel->AddComponent<BackKeyTarget>();
}
