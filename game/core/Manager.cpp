// The persistent parent of the singletons and the scene component that sets up the battle parents.
#include "game/core/Manager.h"

#include "engine/core/WorldFwd.h"
#include "game/core/GameParentManager.h"

namespace FrameWork {

bool Manager::applicationQuit = false;
engine::Ref<engine::GameObject> Manager::parent;

engine::GameObject* Manager::EnsureParent() {
    if (engine::GameObject* live = parent.get()) return live;
    engine::GameObject* created = engine::GameObject::Create("ManagerGame");
    engine::DontDestroyOnLoad(created);
    parent = created;
    return created;
}

void Manager::ResetForNewWorld() {
    applicationQuit = false;
    parent.reset();
}

void Manager::Start() {
    if (engine::GameObject* p = parent.get()) GameParentManager::Init(p->transform);
}

}  // namespace FrameWork
