/*
 * Forwards a component's enabling and routine calls to the world that its object's Attach stored.
 * The routine calls use world_ unchecked, so the component must already be attached.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return *world_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Before attachment there is no world to tell, so the flag is simply stored; afterwards the
    // world receives the request while enabled_ still holds the old value.
    if (world_)
        world_->SetComponentEnabled(this, enabled);
    else
        enabled_ = enabled;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject && gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world_->StartRoutine(this, std::move(routine));
}
RoutineHandle Component::StartRoutine(Routine routine, Component& owner) {
    return world_->StartRoutine(this, std::move(routine), &owner);
}
void Component::StopRoutine(RoutineHandle handle) {
    world_->StopRoutine(handle);
}
void Component::StopAllRoutines() {
    world_->StopRoutinesOf(this);
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // __cxa_demangle returns a malloc'd buffer, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "game::ui::Panel" becomes "Panel".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
