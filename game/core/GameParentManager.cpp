// The battle parents: created once under "ManagerGame" and emptied on every way out of a battle.
#include "game/core/GameParentManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/WorldFwd.h"
#include "game/core/TemplatePaths.h"

engine::Ref<engine::Transform> GameParentManager::enemyParent;
engine::Ref<engine::Transform> GameParentManager::effectParent;
engine::Ref<engine::Transform> GameParentManager::bulletParent;

namespace {
bool AllparentExists() {
    bool found = false;
    engine::ForEachInHierarchy([&](engine::GameObject* g) { found = found || g->name == "Allparent"; }, true);
    return found;
}
}  // namespace

void GameParentManager::Init(engine::Transform* parent) {
    if (AllparentExists()) return;
    if (engine::GameObject* set = engine::Instantiate(std::string(FrameWork::tpl::allParent.path()), parent))
        set->name = "Allparent";
}

void GameParentManager::Awake() {
    enemyParent = transform->Find("EnemyParent");
    effectParent = transform->Find("EffectParent");
    bulletParent = transform->Find("BulletParent");
}

void GameParentManager::DestroyChildren() {
    DestroyNodeChildren(enemyParent.get());
    DestroyNodeChildren(effectParent.get());
    DestroyNodeChildren(bulletParent.get());
}

void GameParentManager::DestroyNodeChildren(engine::Transform* node) {
    if (!node) return;
    // Destruction waits for the end of the frame, so walking by index stays valid.
    for (int i = 0; i < node->childCount(); ++i)
        if (engine::Transform* child = node->GetChild(i)) engine::Destroy(child->gameObject);
}
