// The persistent parent "ManagerGame" under which every singleton component lives, and the
// component a scene carries to set up the battle parents once the singletons exist.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace FrameWork {

class Manager : public engine::Component {
  public:
    // True once the application has begun quitting: singleton accessors then yield nothing,
    // so objects torn down at quit never create new singletons.
    static bool applicationQuit;
    // "ManagerGame"; null until the first singleton is created (and again after its world ends).
    static engine::Ref<engine::GameObject> parent;

    // Creates "ManagerGame" if needed, then a child object named after T holding a new T.
    template <class T>
    static T* CreateManager(const std::string& typeName) {
        engine::GameObject* object = engine::GameObject::Create(typeName, EnsureParent()->transform);
        return object->AddComponent<T>();
    }

    // Called by the program when it begins to quit.
    static void ApplicationQuit() { applicationQuit = true; }
    // Forgets the quit flag and the parent; for a program (or test) that starts a new world.
    static void ResetForNewWorld();

    void Start() override;
    std::string TypeName() const override { return "Manager"; }

  private:
    static engine::GameObject* EnsureParent();
};

}  // namespace FrameWork
