// What most behaviours need of the world without its definition: a declaration of World and
// free helpers acting on the world being ticked (the one whose frame is running, or the last
// one created). Code that builds or drives worlds (scene builders, the program, tests) includes
// World.h; everything else includes this, so a change inside the world rebuilds only them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace engine {

class Object;
class Transform;
class World;

// Whether a world exists at all (false before the first one and after the last one ends).
bool HasCurrentWorld();
// The platform services of the current world; all null when there is no world.
Services CurrentServices();

// A fresh copy of a template, or nullptr (and a log line) for an unknown path.
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
bool HasTemplate(const std::string& templatePath);
// Destruction takes effect at the end of the frame (or after delaySeconds of scaled time).
void Destroy(Object* object, double delaySeconds = 0);
void DontDestroyOnLoad(GameObject* object);

// Every live object of the current world in hierarchy order: active scene, other scenes, then
// the persistent root. Visits nothing when there is no world.
void ForEachInHierarchy(const std::function<void(GameObject*)>& visit, bool includeInactive = true);

// The T components that a walk over objects in hierarchy order meets: enabled ones on active
// objects, or every one with includeInactive. Shared by the world's own searches and the free
// ones below.
template <class T, class Walk>
std::vector<T*> CollectComponents(const Walk& walk, bool includeInactive) {
    std::vector<T*> out;
    std::vector<T*> found;  // one object's, kept for its capacity
    walk(
        [&](GameObject* g) {
            if (!includeInactive && !g->activeInHierarchy()) return;
            g->GetComponents<T>(found);
            for (T* t : found)
                if (includeInactive || t->enabled()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return CollectComponents<T>(
        [](const std::function<void(GameObject*)>& visit, bool all) { ForEachInHierarchy(visit, all); },
        includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
