// The world: every live object, the frame loop that drives their behaviours, the scenes,
// the templates and the engine systems (physics, tweens, UI events...).
//
// One frame, in order:
//   early systems (input, event system, network completions)
//   pending Starts
//   fixed steps (0.02 s of scaled time each, at most maxFixedStepsPerFrame): FixedUpdate,
//     then the systems' fixed step (physics integration and trigger callbacks)
//   pending Starts, Update, routine resumption, LateUpdate, late systems (tweens, animators)
//   render, end-of-frame routines, destruction flush, scene switch
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"

namespace engine {

// Builds a fresh object tree for a template; returns its root (created under parent).
using TemplateBuilder = std::function<GameObject*(World&, Transform* parent)>;

class World {
  public:
    explicit World(Services services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being ticked (or the last one created). Static facades read it.
    static World& Current() { return *current_; }
    static World* CurrentOrNull() { return current_; }
    void MakeCurrent() { current_ = this; }

    // Runs one frame of unscaledDt real seconds.
    void Tick(double unscaledDt);

    TimeState& time() { return time_; }
    // The scaled seconds the fixed-step clock carries into the next frame (under one step). Which
    // frames run a fixed step follows from it, so a replay that starts mid-run must set it as
    // the run had it. A step may end a hair early (within the clock's slack), leaving a carry
    // just below zero; false (nothing changed) for a carry of a whole step or more either way.
    double fixedStepCarry() const { return fixedAccumulator_; }
    bool SetFixedStepCarry(double seconds);
    const Services& services() const { return services_; }
    Services& services() { return services_; }

    // Objects.
    template <class TTransform = Transform>
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
        return CreateWith(std::move(name), parent, std::make_unique<TTransform>());
    }
    void Destroy(Object* object, double delaySeconds = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // Every live object in hierarchy order: active scene, other scenes, then the persistent root.
    void ForEachInHierarchy(const std::function<void(GameObject*)>& visit, bool includeInactive = true) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return CollectComponents<T>([this](const std::function<void(GameObject*)>& visit,
                                           bool all) { ForEachInHierarchy(visit, all); },
                                    includeInactive);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    size_t objectCount() const { return objects_.size(); }
    // How many components the world calls each frame for Update, FixedUpdate and LateUpdate.
    size_t updateListSize() const { return frameLists_[kUpdateList].size(); }
    size_t fixedUpdateListSize() const { return frameLists_[kFixedUpdateList].size(); }
    size_t lateUpdateListSize() const { return frameLists_[kLateUpdateList].size(); }

    // Construction batches: while one is open, Awake/OnEnable of new components wait until
    // the outermost batch closes, so a builder can finish a whole tree (and wire its fields)
    // before any behaviour sees it. Instantiate and scene builders open one themselves.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;  // in registration order
    std::string SceneNameAt(int buildIndex) const;

    // Templates by asset path; folder names match regardless of case.
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const;
    std::vector<std::string> TemplatePaths() const;  // sorted, folders in lower case
    // Makes a fresh copy of a template, or returns nullptr (and logs) for an unknown path.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static std::string NormalizeAssetPath(const std::string& path);

    // Systems, created on first use.
    template <class T>
    T& GetSystem() {
        auto key = std::type_index(typeid(T));
        if (auto it = systemIndex_.find(key); it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systemIndex_[key] = owned.get();
        AddSystem(std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Routines (used through Component::StartRoutine). A routine runs on host; with a guard it
    // also stops, never to resume, when the guard's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Component* host, Routine routine, Component* guard = nullptr);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    size_t runningRoutineCount() const { return routines_.size(); }

    // Counts the changes of activity: an object switched on or off in the hierarchy, a
    // component enabled or disabled. What is worked out from who is active and enabled (the
    // main camera) can be kept while this stays the same.
    uint64_t activityChanges() const { return activityChanges_; }
    // Counts the changes of the scenes' lists of roots: a root made, destroyed, reparented,
    // moved among the roots or to the persistent root, a scene switched. With each root's
    // Transform::shapeChanges() it tells lists kept in hierarchy order (what the renderers
    // draw) when to gather again; who is active and enabled is read from them every frame.
    uint64_t rootsChanges() const { return rootsChanges_; }

    // Called by GameObject / Component.
    void OnComponentAdded(Component* component);
    void SetObjectActive(GameObject* object, bool active);
    void SetComponentEnabled(Component* component, bool enabled);
    void OnTransformReparented(Transform* transform, Transform* oldParent);
    void OnSiblingsReordered(Transform* transform);

    // Runs when the current frame's scene switch has happened (after the new scene's builder).
    std::function<void(Scene&)> onSceneLoaded;

  private:
    struct RoutineEntry {
        unsigned long long id;
        Ref<Component> owner;
        Ref<Component> guard;  // the object whose members the routine uses, when not its host
        bool guarded = false;
        std::coroutine_handle<Routine::promise_type> root;
        std::shared_ptr<RoutineState> state;
        bool running = false;
        bool stopped = false;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        HandleId id;
        double at;
    };

    GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void AddSystem(std::unique_ptr<System> system);
    void SortSystemsIfNeeded();
    void RunSystems(void (System::*phase)());
    void RunPendingStarts();
    void RunFixedSteps();
    // The frame lists, indexed like the bits of FrameCallback.
    static constexpr int kUpdateList = 0, kFixedUpdateList = 1, kLateUpdateList = 2, kFrameListCount = 3;
    // One pass of a frame callback over its list (a template, so the call is a plain virtual one).
    template <void (Component::*Method)()>
    void CallUpdates(int list);
    void Unlist(Component* component);
    // Keeps the component's live bits in step with CanRun; called on every change it reads.
    void RefreshListed(Component* component);
    static bool CanRun(const Component* component);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineEntry& entry);
    void CollectStoppedRoutines();
    void CompactBehaviours();
    void AdvanceAsyncLoads();
    bool RoutineDue(const RoutineState& state, bool endOfFrame) const;
    static bool RoutineOwnersAlive(const RoutineEntry& entry);
    void FlushDestroyed();
    void FlushDelayedDestroys();
    void DestroyTree(GameObject* object);
    void MarkDestroying(GameObject* object);
    void SwitchSceneIfPending();
    void ActivateScene(const SceneEntry& entry);
    void UpdateActivation(GameObject* object, bool parentActive);
    void Awaken(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    void RemoveFromRoots(Transform* transform);
    // Counts a change of shape (an object or component added, moved or destroyed) on
    // transform and every transform above it.
    static void Reshaped(Transform* transform);
    const SceneEntry* FindSceneEntry(const std::string& name) const;

    static inline World* current_ = nullptr;

    Services services_;
    TimeState time_;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Per frame callback, the components that override it, in creation order; null where
    // destroyed until compacted at the end of the frame.
    std::vector<Component*> frameLists_[3];
    // Beside each list, a bit per slot: whether its component can run now (started, enabled,
    // on an active object, not being destroyed). The pass skips 64 slots at a time and touches
    // only the components that run, not the many pooled ones.
    struct LiveBits {
        std::vector<uint64_t> words;
        size_t size = 0;
        void Append();  // one more slot, off
        void Set(size_t index, bool on);
        bool Get(size_t index) const { return (words[index >> 6] >> (index & 63)) & 1u; }
        void Truncate(size_t kept);
    };
    LiveBits frameListLive_[3];
    bool frameListsHaveHoles_ = false;
    uint64_t activityChanges_ = 0;
    uint64_t rootsChanges_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    // What the last pass of pending Starts left waiting, and the activity it saw.
    size_t pendingStartsLeft_ = 0;
    uint64_t activitySeenByStarts_ = 0;
    std::vector<Ref<Component>> pendingAwake_;  // created inside a construction batch
    int constructionDepth_ = 0;
    std::vector<HandleId> destroyQueue_;
    std::vector<HandleId> flushQueue_;  // the queue being flushed, kept for its capacity
    int flushDepth_ = 0;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<SceneEntry> sceneEntries_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // the active scene (one at a time)
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;

    std::unordered_map<std::string, TemplateBuilder> templates_;

    std::vector<std::unique_ptr<System>> systems_;
    int systemPassDepth_ = 0;
    bool systemsUnsorted_ = false;
    std::unordered_map<std::type_index, System*> systemIndex_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // finished, kept for reuse
    std::vector<std::unique_ptr<RoutineEntry>> deadRoutines_;   // scratch of CollectStoppedRoutines
    int routineResumeDepth_ = 0;
    bool iteratingRoutines_ = false;
    bool collectingRoutines_ = false;
    unsigned long long nextRoutineId_ = 1;
};

}  // namespace engine
