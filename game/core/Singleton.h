// Persistent singleton components: the first access finds a component of the type already in
// the loaded scenes, or creates one under "ManagerGame", which survives every scene change.
// A derived class T declares `static constexpr const char* kObjectName` (its object's name).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "game/core/Manager.h"

namespace FrameWork {

template <class T>
class Singleton : public engine::Component {
  public:
    // The single T, created on demand; null once the application has begun quitting or when
    // no world is running.
    static T* instance() {
        if (Manager::applicationQuit) return nullptr;
        if (T* live = _instance.get()) return live;
        if (!engine::HasCurrentWorld()) return nullptr;
        T* found = engine::FindObjectOfType<T>();
        engine::Log::Info("singleton {}", TypeNameOf());
        _instance = found ? found : Manager::CreateManager<T>(TypeNameOf());
        return _instance.get();
    }

    // The live instance without creating one (for handlers unregistering at destruction).
    static T* existingInstance() { return Manager::applicationQuit ? nullptr : _instance.get(); }

  protected:
    // The scene object's name: each derived class names itself in kObjectName.
    static std::string TypeNameOf() { return T::kObjectName; }

    static inline engine::Ref<T> _instance;
};

}  // namespace FrameWork
