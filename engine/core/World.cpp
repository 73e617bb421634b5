/*
 * Runs a world of scenes and game objects frame by frame: Tick advances the clock, then runs
 * starts, fixed steps, updates, routines and rendering in a set order, and leaves queued
 * destruction and scene switches to the end. Changes to whether a component may run pass through
 * RefreshListed, which keeps one bit per slot of the frame lists, so update passes visit only what
 * can run. Destroy marks and queues handles; FlushDestroyed later calls back and frees. Routines
 * are likewise only flagged as stopped, and CollectStoppedRoutines frees them once none is being
 * resumed. The functions at the end forward to the current world.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/Http.h"
#include "engine/services/Renderer.h"

namespace engine {

namespace {
// Slack in seconds for sums of doubles: ten steps of 0.1 add up to 0.9999999999999999, which still
// counts as having reached 1.0.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

World::World(Services services) : services_(services) {
    // The persistent scene is held outside scenes_, so clearing that list on a scene switch leaves
    // it and its roots alone.
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent_ = true;
    auto first = std::make_unique<Scene>();
    first->name = "Untitled";
    // A scene is active from the start, so root objects have a root list to join before any scene
    // is loaded.
    active_ = first.get();
    scenes_.push_back(std::move(first));
    MakeCurrent();
}

World::~World() {
    MakeCurrent();
    // Objects go first: their OnDisable/OnDestroy may still talk to the systems.
    std::vector<Transform*> roots;
    for (auto& scene : scenes_) roots.insert(roots.end(), scene->roots_.begin(), scene->roots_.end());
    roots.insert(roots.end(), persistent_->roots_.begin(), persistent_->roots_.end());
    for (Transform* root : roots) Destroy(root->gameObject);
    FlushDestroyed();
    // Routine frames are freed while objects_ and systems_ still exist, because the destructors of
    // their locals may reach both.
    for (auto& entry : routines_) entry->stopped = true;
    CollectStoppedRoutines();
    objects_.clear();
    systems_.clear();
    // Cleared only if still this world: another that has become current meanwhile keeps its place.
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void World::Tick(double unscaledDt) {
    MakeCurrent();
    TimeState& t = time_;
    ++t.frameCount;
    // Only scaled time is clamped. With a maximum of 0.1 and a scale of 0.5, a stall of 2 s moves
    // time by 0.05 but both unscaled clocks by the full 2. A negative step counts as 0 for scaled
    // time.
    double clamped = std::min(std::max(unscaledDt, 0.0), t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaledDt;
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDt;
    t.realtimeSinceStartup += unscaledDt;

    if (services_.http) services_.http->DeliverCompletions();
    RunSystems(&System::EarlyUpdate);

    // Starts run before the fixed steps and again after them, so what a fixed step creates or
    // switches on can start before this frame's Update. CanRun demands started_, so no listed
    // callback comes ahead of Start.
    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    CallUpdates<&Component::Update>(kUpdateList);
    // This pass takes the waits on time, frames and conditions; the one after rendering takes only
    // the end-of-frame waits.
    ResumeRoutines(false);
    CallUpdates<&Component::LateUpdate>(kLateUpdateList);
    RunSystems(&System::LateUpdate);
    if (services_.renderer) services_.renderer->Render(*this);
    ResumeRoutines(true);
    RunSystems(&System::EndOfFrame);

    // Due delayed destroys are only queued here, so they must come before the flush. The second
    // flush takes what the new scene's builder and callbacks destroyed. Compaction moves list
    // slots and so comes last, when no update pass is walking them.
    FlushDelayedDestroys();
    FlushDestroyed();
    SwitchSceneIfPending();
    FlushDestroyed();
    CompactBehaviours();
}

bool World::SetFixedStepCarry(double seconds) {
    // The negated test refuses NaN as well. With a step of 0.02, a carry of -0.01 is accepted and
    // puts the next step off, while 0.02 is refused.
    if (!(std::fabs(seconds) < time_.fixedDeltaTime)) return false;
    fixedAccumulator_ = seconds;
    return true;
}

void World::RunFixedSteps() {
    TimeState& t = time_;
    // The scale is read again rather than reusing deltaTime, so a change made earlier in this
    // frame by a system or a Start already counts for the steps.
    fixedAccumulator_ += std::min(std::max(t.unscaledDeltaTime, 0.0), t.maximumDeltaTime) * t.timeScale;
    // Code run inside a step reads the fixed step as deltaTime; the frame's own value is put back
    // after the loop.
    double frameDelta = t.deltaTime;
    int steps = 0;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and keeps 0.01 for the next
    // frame. The slack may leave it a hair below zero, which is carried over too.
    while (fixedAccumulator_ + kTimeEpsilon >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        CallUpdates<&Component::FixedUpdate>(kFixedUpdateList);
        SortSystemsIfNeeded();
        // The raised depth keeps AddSystem from sorting under this loop, and the index loop reads
        // size() afresh, so a system added by a step also runs.
        ++systemPassDepth_;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
        --systemPassDepth_;
        t.inFixedStep = false;
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
    }
    // After a stall the simulation gives up the time it could not catch up with, rather than
    // spiralling into ever longer frames.
    if (steps == t.maxFixedStepsPerFrame && fixedAccumulator_ >= t.fixedDeltaTime)
        fixedAccumulator_ = std::fmod(fixedAccumulator_, t.fixedDeltaTime);
    t.deltaTime = frameDelta;
}

void World::LiveBits::Append() {
    // A new word is needed at sizes 0, 64, 128 and so on. Bits beyond size are kept at zero, so a
    // new slot starts switched off.
    if ((size & 63) == 0) words.push_back(0);
    ++size;
}

void World::LiveBits::Set(size_t index, bool on) {
    // The low six bits of the index pick the bit and the rest pick the word: slot 70 is bit 6 of
    // word 1.
    const uint64_t bit = uint64_t{1} << (index & 63);
    if (on)
        words[index >> 6] |= bit;
    else
        words[index >> 6] &= ~bit;
}

void World::LiveBits::Truncate(size_t kept) {
    // Keeping 70 slots leaves two words and clears bits 6 to 63 of the second, as Append relies on
    // zeros there. When kept is a multiple of 64 the last word is full and needs no clearing.
    size = kept;
    words.resize((kept + 63) >> 6);
    if (kept & 63) words.back() &= ~(~uint64_t{0} << (kept & 63));
}

// Decides what a set bit in a frame list means. Whoever changes a value read here must call
// RefreshListed afterwards, or the update passes go by the old answer.
bool World::CanRun(const Component* c) {
    return c->started_ && !c->destroying() && c->enabled_ && c->gameObject &&
           c->gameObject->activeInHierarchy_;
}

template <void (Component::*Method)()>
void World::CallUpdates(int list) {
    // Components added during the pass wait for the next frame; removals leave holes. The bits
    // are read afresh at each step, so what an earlier callee switches on or off counts.
    const std::vector<Component*>& callees = frameLists_[list];
    // A slot emptied by Unlist has its bit off, so the null pointer left in the list is never
    // called.
    const LiveBits& live = frameListLive_[list];
    const size_t count = callees.size();
    const size_t words = (count + 63) >> 6;
    for (size_t word = 0; word < words; ++word) {
        // The slots of this word the pass has not reached yet.
        uint64_t ahead = ~uint64_t{0};
        // Cuts the last word down to the slots that existed when the pass began: with a count of
        // 70 only bits 0 to 5 remain. Without it, a component added mid-pass to the same word
        // would be called at once.
        if (word + 1 == words && (count & 63)) ahead = (uint64_t{1} << (count & 63)) - 1;
        for (uint64_t bits; (bits = live.words[word] & ahead) != 0;) {
            const int slot = std::countr_zero(bits);
            // Drops this slot and all below it, so a bit switched on again behind the pass is not
            // visited twice. For slot 63 the shift gives 0, the subtraction gives all ones, and
            // nothing is left ahead.
            ahead &= ~((uint64_t{2} << slot) - 1);
            (callees[(word << 6) + static_cast<size_t>(slot)]->*Method)();
        }
    }
}

void World::RunPendingStarts() {
    // What waited last time can start only once something is switched on or enabled; pooled
    // objects keep hundreds of components waiting, so an idle pass is skipped whole.
    if (pendingStart_.size() == pendingStartsLeft_ && activityChanges_ == activitySeenByStarts_) return;
    // Noted before the loop, so an activation made by one of the Start calls below makes the next
    // pass look again.
    activitySeenByStarts_ = activityChanges_;
    // Start may add components to this list; the index loop survives its growth and reaches them
    // in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) {
            pendingStart_[i].reset();
            continue;
        }
        // Not ready yet: the entry stays in the list for a later pass.
        if (c->destroying() || !c->enabled_ || !c->gameObject || !c->gameObject->activeInHierarchy_) continue;
        // All bookkeeping is done before Start, since Start may destroy the component; nothing
        // after the call touches it.
        c->started_ = true;
        RefreshListed(c);
        pendingStart_[i].reset();
        c->Start();
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
    // The number still waiting is compared with the list's size on the next call: a difference
    // means something new was queued.
    pendingStartsLeft_ = pendingStart_.size();
}

void World::AddSystem(std::unique_ptr<System> system) {
    // A system made during a pass runs at the end of that pass; the list is put in order
    // only between passes, so no system is skipped or run twice.
    systems_.push_back(std::move(system));
    systemsUnsorted_ = true;
    if (systemPassDepth_ == 0) SortSystemsIfNeeded();
}

void World::SortSystemsIfNeeded() {
    if (!systemsUnsorted_ || systemPassDepth_ > 0) return;
    systemsUnsorted_ = false;
    // A stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void World::RunSystems(void (System::*phase)()) {
    SortSystemsIfNeeded();
    // A depth rather than a flag, because a system may set off another pass; sorting waits until
    // the outermost one is over.
    ++systemPassDepth_;
    for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*phase)();
    --systemPassDepth_;
}

// ---------------------------------------------------------------------------------------------
// Objects and lifecycle

GameObject* World::CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    MakeCurrent();
    auto owned = std::make_unique<GameObject>();
    GameObject* go = owned.get();
    go->world_ = this;
    go->name = std::move(name);
    // The object remembers its own slot in objects_, which lets DestroyTree take it out without a
    // search.
    go->registryIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    Transform* t = transform.get();
    go->transform = t;
    go->Attach(std::move(transform), 0);
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        go->activeInHierarchy_ = parent->gameObject->activeInHierarchy_;
    } else {
        // Only roots carry a scene; an object with a parent belongs to the scene of its root.
        t->scene_ = active_;
        active_->roots_.push_back(t);
        ++rootsChanges_;
        go->activeInHierarchy_ = true;
    }
    // Comes after the linking, so the new parent and everything above it count the change too.
    Reshaped(t);
    t->OnCreated();
    return go;
}

void World::OnComponentAdded(Component* c) {
    Reshaped(c->transform);
    // Components without a lifecycle, such as Transform, join no frame list and get no callbacks
    // from here.
    if (!c->lifecycle_) return;
    // Each frame list holds, in creation order, the components that override its callback.
    for (int list = 0; list < kFrameListCount; ++list) {
        // One bit per list: a mask of binary 101 puts the component into lists 0 and 2. The bit
        // set grows with each list so that both share the same indices.
        if (!(c->frameCallbacks_ & (1u << list))) continue;
        c->listIndex_[list] = frameLists_[list].size();
        frameLists_[list].push_back(c);
        frameListLive_[list].Append();
    }
    RefreshListed(c);
    // While a scene or template is being built, waking is put off until EndConstruction, so that
    // Awake finds the whole tree in place.
    if (constructionDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    // An inactive object's components are awakened by UpdateActivation when it first becomes
    // active.
    if (!c->gameObject->activeInHierarchy_) return;
    Awaken(c);
    // Checked after Awake, which may itself have disabled the component or deactivated its object.
    if (c->enabled_ && c->gameObject->activeInHierarchy_) Enable(c);
}

void World::EndConstruction() {
    // Brackets nest and only the outermost end wakes anything; an end without a beginning is
    // ignored.
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    // The list is moved out first, because an Awake below may build something and queue its own
    // components.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        // Components on an inactive object are dropped here without loss: they are not marked as
        // awoken, so activation will wake them later.
        if (!c || c->destroying() || !c->gameObject->activeInHierarchy_) continue;
        Awaken(c);
        if (c->enabled_ && c->gameObject->activeInHierarchy_) Enable(c);
    }
}

void World::Awaken(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    if (!c->startQueued_) {
        // Queued before Awake runs, so components that Awake creates line up for Start behind this
        // one.
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
    c->Awake();
}

void World::Enable(Component* c) {
    // The flag pairs the callbacks: OnEnable does not repeat without an OnDisable between, and
    // neither comes before Awake.
    if (c->enableCalled_ || !c->awoken_) return;
    c->enableCalled_ = true;
    c->OnEnable();
}

void World::Disable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void World::SetObjectActive(GameObject* go, bool active) {
    go->activeSelf_ = active;
    Transform* parent = go->transform->parent();
    // A root counts as having an active parent, so its own flag alone decides.
    UpdateActivation(go, parent ? parent->gameObject->activeInHierarchy_ : true);
}

void World::UpdateActivation(GameObject* go, bool parentActive) {
    bool nowActive = parentActive && go->activeSelf_;
    // No change here means none below either, since the children's activity depends on this value
    // and their own flags; the walk stops.
    if (nowActive == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = nowActive;
    ++activityChanges_;
    // All bits are brought up to date before the first callback, so nothing that a callback sets
    // off sees a half-switched object.
    for (const auto& c : go->components_) RefreshListed(c.get());
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!c->lifecycle_ || c->destroying()) continue;
        if (nowActive) {
            // Under construction the component joins the queue for EndConstruction instead of
            // waking early.
            if (!c->awoken_ && constructionDepth_ > 0) {
                pendingAwake_.emplace_back(c);
                continue;
            }
            Awaken(c);
            if (c->enabled_ && go->activeInHierarchy_) Enable(c);
        } else {
            // Deactivating an object stops the routines its components own or guard; merely
            // disabling a component does not.
            StopRoutinesOf(c);
            Disable(c);
        }
    }
    // Activity is read again for each child, because a callback may have switched this object back
    // meanwhile.
    for (size_t i = 0; i < go->transform->children_.size(); ++i)
        UpdateActivation(go->transform->children_[i]->gameObject, go->activeInHierarchy_);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    c->enabled_ = enabled;
    // Tells RunPendingStarts that a waiting component may now be able to start.
    ++activityChanges_;
    RefreshListed(c);
    if (!c->gameObject->activeInHierarchy_ || !c->lifecycle_) return;
    if (enabled) {
        Awaken(c);
        Enable(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.emplace_back(c);
        }
    } else {
        Disable(c);
    }
}

void World::OnTransformReparented(Transform* t, Transform* oldParent) {
    // Having had no parent means the transform was a root and still stands in a scene's root list.
    if (!oldParent) RemoveFromRoots(t);
    if (!t->parent_) {
        // A detached object stays in the scene of its old root, so a child taken off a persistent
        // object remains persistent.
        Scene* scene = oldParent ? oldParent->root()->scene_ : active_;
        t->scene_ = scene ? scene : active_;
        t->scene_->roots_.push_back(t);
        ++rootsChanges_;
    }
    // Both chains are counted: the new one upwards from the transform and the old one from the
    // parent it left.
    Reshaped(t);
    if (oldParent) Reshaped(oldParent);
    GameObject* go = t->gameObject;
    // A reparented object follows the activity of its new parent.
    bool parentActive = t->parent_ ? t->parent_->gameObject->activeInHierarchy_ : true;
    UpdateActivation(go, parentActive);
}

void World::OnSiblingsReordered(Transform* t) {
    // The order of roots shows in no parent's count, so it has a counter of its own.
    if (!t->parent_) ++rootsChanges_;
    Reshaped(t);
}

void World::Reshaped(Transform* t) {
    // The change is counted on the transform and every ancestor, as each of their subtrees has
    // changed. A null start counts nothing.
    for (; t; t = t->parent_) ++t->shapeChanges_;
}

void World::RemoveFromRoots(Transform* t) {
    // No scene means the transform is in no root list.
    if (!t->scene_) return;
    ++rootsChanges_;
    auto& roots = t->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
    t->scene_ = nullptr;
}

void World::DontDestroyOnLoad(GameObject* go) {
    // Persistence applies to a whole tree, so asking for a child moves its root and everything
    // under it.
    Transform* root = go->transform->root();
    if (root->scene_ == persistent_.get()) return;
    RemoveFromRoots(root);
    root->scene_ = persistent_.get();
    persistent_->roots_.push_back(root);
    ++rootsChanges_;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* object, double delaySeconds) {
    // An object already marked is ignored, so a second call does not queue it again.
    if (!object || object->destroying()) return;
    if (delaySeconds > 0) {
        // Nothing is marked yet, so the object lives on normally until the delay ends. The delay
        // runs on scaled time and stands still while the time scale is 0.
        delayedDestroys_.push_back({object->handle(), time_.time + delaySeconds});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Reshaped(go->transform);
        MarkDestroying(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warn("a Transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        // Marking and refreshing the bits at once ends the component's updates now, though it is
        // freed only by the flush.
        c->destroying_ = true;
        Reshaped(c->transform);
        RefreshListed(c);
    }
    destroyQueue_.push_back(object->handle());
}

void World::MarkDestroying(GameObject* go) {
    // The whole subtree is marked straight away, so none of it gets another update while it waits
    // in the queue.
    go->destroying_ = true;
    for (auto& c : go->components_) {
        c->destroying_ = true;
        RefreshListed(c.get());
    }
    for (Transform* child : go->transform->children_) MarkDestroying(child->gameObject);
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    // One already marked is already queued, so the flush alone is enough. That flush takes
    // everything in the queue, not just this object.
    if (!object->destroying()) Destroy(object);
    FlushDestroyed();
}

void World::FlushDelayedDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (time_.time + kTimeEpsilon >= delayedDestroys_[i].at) {
            HandleId id = delayedDestroys_[i].id;
            // The index stays put after an erase, because the next entry has moved into this
            // place.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            // If the handle resolves to null, Destroy ignores it.
            Destroy(HandleTable::Resolve(id));
        } else {
            ++i;
        }
    }
}

void World::FlushDestroyed() {
    // Loops because OnDestroy may queue further objects; those go in the next round.
    while (!destroyQueue_.empty()) {
        // The outermost flush swaps into a kept buffer, so a frame that destroys allocates
        // nothing; a flush from inside an OnDestroy takes its own.
        std::vector<HandleId> nested;
        std::vector<HandleId>& queue = flushDepth_ == 0 ? flushQueue_ : nested;
        queue.swap(destroyQueue_);
        ++flushDepth_;
        for (HandleId id : queue) {
            Object* object = HandleTable::Resolve(id);
            // An earlier entry may have freed this one, for example a component whose game object
            // went first.
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                DestroyTree(go);
                continue;
            }
            auto* c = static_cast<Component*>(object);
            Reshaped(c->transform);
            StopRoutinesOf(c);
            // The order matters: OnDisable, then OnDestroy, then out of the frame lists, and only
            // then is the memory freed. OnDestroy is called only where Awake was.
            Disable(c);
            if (c->awoken_) c->OnDestroy();
            Unlist(c);
            auto& list = c->gameObject->components_;
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        }
        --flushDepth_;
        queue.clear();
    }
    CollectStoppedRoutines();
}

void World::DestroyTree(GameObject* root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        // Children are pushed last first, so the list comes out with parents before children and
        // siblings in their order.
        for (auto it = g->transform->children_.rbegin(); it != g->transform->children_.rend(); ++it)
            stack.push_back((*it)->gameObject);
    }
    // Callbacks may destroy parts of this tree through a nested flush, so the objects are held by
    // reference and looked up again each time.
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    // All of the tree is disabled before any of it is told it is destroyed.
    for (auto& ref : refs)
        if (GameObject* g = ref.get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                StopRoutinesOf(g->components_[i].get());
                Disable(g->components_[i].get());
            }
    for (auto& ref : refs)
        if (GameObject* g = ref.get())
            for (size_t i = 0; i < g->components_.size(); ++i)
                if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
    GameObject* top = refs.front().get();
    // A callback has already freed the top object.
    if (!top) return;
    Transform* t = top->transform;
    Reshaped(t);
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
        Transform::HierarchyChanged();
        t->MarkStale();
    } else {
        RemoveFromRoots(t);
    }
    // Walks backwards, so children are freed before their parents.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (auto& c : g->components_) {
            Unlist(c.get());
        }
        size_t index = g->registryIndex_;
        // Taken out by moving the last object into the gap: removing slot 1 of 5 puts the object
        // from slot 4 there and corrects its index. The registry is whole again before the
        // object's destructor runs.
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->registryIndex_ = index;
        }
        objects_.pop_back();
        owned->transform->children_.clear();
        owned.reset();
    }
}

void World::Unlist(Component* c) {
    if (!c->lifecycle_) return;
    for (int list = 0; list < kFrameListCount; ++list) {
        auto& callees = frameLists_[list];
        size_t index = c->listIndex_[list];
        // The slot must still hold this component before it is emptied; a hole is left rather than
        // erased, so other indices and a running pass stay valid.
        if ((c->frameCallbacks_ & (1u << list)) && index < callees.size() && callees[index] == c) {
            callees[index] = nullptr;
            frameListLive_[list].Set(index, false);
            frameListsHaveHoles_ = true;
        }
    }
}

void World::CompactBehaviours() {
    if (!frameListsHaveHoles_) return;
    frameListsHaveHoles_ = false;
    for (int list = 0; list < kFrameListCount; ++list) {
        auto& callees = frameLists_[list];
        auto& live = frameListLive_[list];
        size_t kept = 0;
        for (size_t i = 0; i < callees.size(); ++i) {
            if (!callees[i]) continue;
            // Slides the remaining entries down in order: A, hole, B becomes A, B, and B's index
            // goes from 2 to 1. Its bit moves along; kept never passes i, so no unread bit is
            // overwritten.
            callees[kept] = callees[i];
            live.Set(kept, live.Get(i));
            callees[kept]->listIndex_[list] = kept;
            ++kept;
        }
        callees.resize(kept);
        live.Truncate(kept);
    }
}

void World::RefreshListed(Component* c) {
    if (!c->lifecycle_) return;
    const bool canRun = CanRun(c);
    for (int list = 0; list < kFrameListCount; ++list) {
        auto& callees = frameLists_[list];
        size_t index = c->listIndex_[list];
        // The stored index counts only if the slot holds this component; after Unlist the slot is
        // null and nothing is set.
        if ((c->frameCallbacks_ & (1u << list)) && index < callees.size() && callees[index] == c)
            frameListLive_[list].Set(index, canRun);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

namespace {
bool CanRunRoutines(const Component* c) {
    // Being enabled is not asked for: a disabled component on an active object may still run
    // routines.
    return c && !c->destroying() && c->gameObject->activeInHierarchy();
}
}  // namespace

RoutineHandle World::StartRoutine(Component* host, Routine routine, Component* guard) {
    if (!routine.valid()) return {};
    if (!CanRunRoutines(host) || (guard && !CanRunRoutines(guard))) {
        Log::Warn("a routine cannot start on an inactive or destroyed object");
        return {};
    }
    // Entries of finished routines are reused, state and all, so a steady frame that starts
    // routines allocates nothing.
    std::unique_ptr<RoutineEntry> entry;
    if (!spareRoutines_.empty()) {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    } else {
        entry = std::make_unique<RoutineEntry>();
        entry->state = std::make_shared<RoutineState>();
    }
    entry->id = nextRoutineId_++;
    entry->owner = host;
    entry->guard = guard;
    // Remembered apart from the reference, so a guard that has since been destroyed is told from
    // one never given.
    entry->guarded = guard != nullptr;
    // These counts let StopRoutinesOf return without a search. A guard that is also the host
    // counts once, and CollectStoppedRoutines must take away the same.
    ++host->routinesHeld_;
    if (guard && guard != host) ++guard->routinesHeld_;
    // From here the entry owns the coroutine frame, and CollectStoppedRoutines must destroy it.
    entry->root = routine.release();
    entry->root.promise().state = entry->state;
    entry->state->resumePoint = entry->root;
    // The entry itself stays in place when routines_ grows, as the list holds pointers; the
    // resumed routine may start others.
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    RoutineHandle handle{ref.id};
    // The first stretch runs inside this call, up to the first wait, so a short routine may be
    // finished and freed before the handle is returned.
    Resume(ref);
    if (routineResumeDepth_ == 0 && !iteratingRoutines_) CollectStoppedRoutines();
    return handle;
}

void World::Resume(RoutineEntry& entry) {
    MakeCurrent();
    entry.running = true;
    ++routineResumeDepth_;
    // The old wait is cleared before resuming: the routine has to set a new one, since None never
    // comes due.
    entry.state->wait = WaitKind::None;
    entry.state->until = nullptr;
    entry.state->resumePoint.resume();
    --routineResumeDepth_;
    entry.running = false;
    if (entry.state->finished) entry.stopped = true;
}

void World::StopRoutine(RoutineHandle handle) {
    // Only flags the entry. A routine that stops itself runs on to its next suspension, and its
    // frame is freed afterwards.
    for (auto& entry : routines_)
        if (entry->id == handle.id) entry->stopped = true;
    if (routineResumeDepth_ == 0 && !iteratingRoutines_) CollectStoppedRoutines();
}

void World::StopRoutinesOf(const Component* owner) {
    if (!owner || owner->routinesHeld_ == 0) return;
    bool any = false;
    for (auto& entry : routines_)
        if (!entry->stopped &&
            (entry->owner.get() == owner || (entry->guarded && entry->guard.get() == owner)))
            entry->stopped = any = true;
    if (any && routineResumeDepth_ == 0 && !iteratingRoutines_) CollectStoppedRoutines();
}

void World::CollectStoppedRoutines() {
    // Frames are destroyed only here, never while any routine is running.
    if (routineResumeDepth_ > 0 || iteratingRoutines_) return;
    // Destroying a frame runs its locals' destructors, which may stop or start routines:
    // those are collected by the next call, not inside this one.
    if (collectingRoutines_) return;
    std::vector<std::unique_ptr<RoutineEntry>>& dead = deadRoutines_;
    // Moving entries out leaves nulls in routines_, which are erased before any frame is
    // destroyed, so code run by a destructor sees a list without gaps.
    for (auto& entry : routines_)
        if (entry->stopped && !entry->running) dead.push_back(std::move(entry));
    if (dead.empty()) return;
    std::erase(routines_, nullptr);
    collectingRoutines_ = true;
    for (auto& entry : dead) {
        entry->root.destroy();
        entry->root = {};
        Component* owner = entry->owner.get();
        // The owner may be gone already, in which case there is no count left to lower.
        if (owner) --owner->routinesHeld_;
        if (Component* guard = entry->guarded ? entry->guard.get() : nullptr; guard && guard != owner)
            --guard->routinesHeld_;
        entry->owner.reset();
        entry->guard.reset();
        entry->guarded = false;
        entry->running = entry->stopped = false;
        // The frames are gone; a state nobody else holds is wiped and kept with its entry.
        if (entry->state.use_count() == 1) {
            *entry->state = RoutineState{};
            spareRoutines_.push_back(std::move(entry));
        }
    }
    dead.clear();
    collectingRoutines_ = false;
}

// An object marked for destruction runs no more steps, even before the end-of-frame flush
// takes it away: a wait never ends on an owner the frame has already given up.
bool World::RoutineOwnersAlive(const RoutineEntry& entry) {
    const Component* owner = entry.owner.get();
    // A guard is as binding as the owner: if either is gone or marked, the routine ends.
    if (!owner || owner->destroying()) return false;
    if (!entry.guarded) return true;
    const Component* guard = entry.guard.get();
    return guard && !guard->destroying();
}

bool World::RoutineDue(const RoutineState& s, bool endOfFrame) const {
    if (endOfFrame) return s.wait == WaitKind::EndOfFrame;
    const TimeState& t = time_;
    // A wait set in frame 10 is not due before frame 11, even one of zero seconds. End-of-frame
    // waits were answered above and can be due in the frame that set them.
    if (t.frameCount <= s.waitFrame) return false;
    switch (s.wait) {
        case WaitKind::Scaled:
            return t.time + kTimeEpsilon >= s.resumeAt;
        case WaitKind::Realtime:
            return t.realtimeSinceStartup + kTimeEpsilon >= s.resumeAt;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            // An empty condition counts as met.
            return !s.until || s.until();
        default:
            return false;
    }
}

void World::ResumeRoutines(bool endOfFrame) {
    // Holds back collection, so entries keep their indices while the loop runs; what stops
    // meanwhile is collected after it.
    iteratingRoutines_ = true;
    // Routines started during this pass are first resumed in a later one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.stopped) continue;
        if (!RoutineOwnersAlive(entry)) {
            entry.stopped = true;
            continue;
        }
        if (RoutineDue(*entry.state, endOfFrame)) Resume(entry);
    }
    iteratingRoutines_ = false;
    CollectStoppedRoutines();
}

// ---------------------------------------------------------------------------------------------
// Hierarchy walks

void World::ForEachInHierarchy(const std::function<void(GameObject*)>& visit, bool includeInactive) const {
    // Depth first from a stack of handles: each object's children are taken just after it is
    // visited, and a visitor may destroy or move what the walk has not reached yet. The roots
    // go in last first, so the first comes out first.
    std::vector<Ref<GameObject>> pending;
    pending.reserve(objects_.size());
    auto pushRoots = [&](const Scene& scene) {
        for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it)
            pending.emplace_back((*it)->gameObject);
    };
    // The walk takes from the back, so the persistent roots, pushed first, are visited last.
    pushRoots(*persistent_);
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) pushRoots(**it);
    while (!pending.empty()) {
        GameObject* g = pending.back().get();
        pending.pop_back();
        // An inactive object is skipped together with everything below it, which is inactive as
        // well.
        if (!g || (!includeInactive && !g->activeInHierarchy())) continue;
        const Ref<GameObject> self(g);
        visit(g);
        // The visitor may have destroyed the object, and its children must not be read then.
        if (!self) continue;
        const std::vector<Transform*>& children = g->transform->children_;
        for (size_t i = children.size(); i-- > 0;) pending.emplace_back(children[i]->gameObject);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    sceneEntries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

const World::SceneEntry* World::FindSceneEntry(const std::string& name) const {
    for (auto& e : sceneEntries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool World::HasScene(const std::string& name) const {
    return FindSceneEntry(name) != nullptr;
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (auto& e : sceneEntries_) names.push_back(e.name);
    return names;
}

std::string World::SceneNameAt(int buildIndex) const {
    for (auto& e : sceneEntries_)
        if (e.buildIndex == buildIndex) return e.name;
    // LoadScene takes an empty name to mean that no scene has this index.
    return {};
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene '{}' is not registered; register it with World::RegisterScene", name);
        return;
    }
    // Only noted here; the switch comes at the end of Tick. Of several requests in one frame the
    // last wins.
    pendingScene_ = name;
}

void World::LoadScene(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("no scene has build index {}", buildIndex);
        return;
    }
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("scene '{}' is not registered; register it with World::RegisterScene", name);
        // An unknown name gives an operation that is done at once, so a caller waiting on isDone
        // does not hang.
        op->isDone = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void World::AdvanceAsyncLoads() {
    // Loading is simulated: progress reaches 0.9 over three frames, then waits for permission.
    for (auto& op : asyncLoads_) {
        ++op->framesLoading;
        // Gives 0.3, 0.6, then 0.9. The cap also removes float error in the third product, so the
        // test against 0.9f below is met exactly.
        op->progress = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading));
    }
    if (asyncLoads_.empty() || !pendingScene_.empty()) return;
    auto front = asyncLoads_.front();  // loads activate in the order they were started
    if (front->progress < 0.9f || !front->allowSceneActivation) return;
    // Taken off the list before activation, because the scene's builder may start loads of its
    // own; front keeps the operation alive.
    asyncLoads_.erase(asyncLoads_.begin());
    if (const SceneEntry* entry = FindSceneEntry(front->sceneName)) ActivateScene(*entry);
    front->progress = 1.0f;
    front->isDone = true;
}

void World::SwitchSceneIfPending() {
    if (!pendingScene_.empty()) {
        // A direct request goes ahead of the asynchronous loads, which make no progress in that
        // frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        if (const SceneEntry* entry = FindSceneEntry(name)) ActivateScene(*entry);
        return;
    }
    AdvanceAsyncLoads();
}

void World::ActivateScene(const SceneEntry& entry) {
    SceneEntry chosen = entry;  // the registry may grow while the builder runs
    ++rootsChanges_;
    std::vector<Transform*> roots = active_->roots_;
    // Only the active scene's roots are destroyed, and fully flushed before building starts;
    // persistent objects carry over.
    for (Transform* root : roots) Destroy(root->gameObject);
    FlushDestroyed();
    auto scene = std::make_unique<Scene>();
    scene->name = chosen.name;
    scene->buildIndex = chosen.buildIndex;
    // Switched before scenes_ is cleared, as that frees the old scene.
    active_ = scene.get();
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    // Nothing in the new scene wakes until it is fully built. onSceneLoaded then comes after Awake
    // and OnEnable, but before any Start.
    BeginConstruction();
    if (chosen.builder) chosen.builder(*this);
    EndConstruction();
    if (onSceneLoaded) onSceneLoaded(*active_);
}

// ---------------------------------------------------------------------------------------------
// Templates

std::string World::NormalizeAssetPath(const std::string& path) {
    std::string out = path;
    // Folders are lowered and the last part keeps its case: "UI/Menus/Main" becomes
    // "ui/menus/Main". A path without a slash comes back unchanged.
    size_t slash = out.rfind('/');
    if (slash == std::string::npos) return out;
    std::transform(out.begin(), out.begin() + static_cast<long>(slash), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its earlier builder, including when only the case of the
    // folders differs.
    templates_[NormalizeAssetPath(path)] = std::move(builder);
}

bool World::HasTemplate(const std::string& path) const {
    return templates_.count(NormalizeAssetPath(path)) > 0;
}

std::vector<std::string> World::TemplatePaths() const {
    std::vector<std::string> paths;
    for (auto& [path, builder] : templates_) paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

GameObject* World::Instantiate(const std::string& path, Transform* parent) {
    auto it = templates_.find(NormalizeAssetPath(path));
    if (it == templates_.end()) {
        Log::Error("no template at '{}'; register it with World::RegisterTemplate", path);
        return nullptr;
    }
    TemplateBuilder builder = it->second;  // the builder may register more templates
    // A builder that instantiates other templates nests its brackets, so all of them wake together
    // at the outermost end.
    BeginConstruction();
    GameObject* root = builder(*this, parent);
    EndConstruction();
    return root;
}

// ---------------------------------------------------------------------------------------------
// Static facades

bool HasCurrentWorld() {
    return World::CurrentOrNull() != nullptr;
}
Services CurrentServices() {
    // Without a current world the caller gets an empty set of services, so each one needs checking
    // before use.
    return World::CurrentOrNull() ? World::CurrentOrNull()->services() : Services{};
}
GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    return World::Current().Instantiate(templatePath, parent);
}
bool HasTemplate(const std::string& templatePath) {
    return World::CurrentOrNull() && World::CurrentOrNull()->HasTemplate(templatePath);
}
void Destroy(Object* object, double delaySeconds) {
    World::Current().Destroy(object, delaySeconds);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}
void ForEachInHierarchy(const std::function<void(GameObject*)>& visit, bool includeInactive) {
    // With no current world, nothing is visited.
    if (World::CurrentOrNull()) World::CurrentOrNull()->ForEachInHierarchy(visit, includeInactive);
}

double Time::deltaTime() {
    // Inside a fixed step this gives the fixed step, because RunFixedSteps swaps the value.
    return World::Current().time().deltaTime;
}
double Time::unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
double Time::fixedDeltaTime() {
    return World::Current().time().fixedDeltaTime;
}
double Time::timeScale() {
    return World::Current().time().timeScale;
}
void Time::SetTimeScale(double scale) {
    // Negative scales become 0, which halts scaled time, fixed steps and scaled waits, while
    // realtime waits still come due.
    World::Current().time().timeScale = std::max(0.0, scale);
}
double Time::time() {
    return World::Current().time().time;
}
double Time::unscaledTime() {
    return World::Current().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return World::Current().time().realtimeSinceStartup;
}
long long Time::frameCount() {
    return World::Current().time().frameCount;
}
int Time::targetFrameRate() {
    return World::Current().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    World::Current().time().targetFrameRate = fps;
}

void SceneManager::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}
void SceneManager::LoadScene(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current().LoadSceneAsync(name);
}
Scene* SceneManager::GetActiveScene() {
    // The pointer holds until the next scene is activated, which frees this one.
    return World::Current().activeScene();
}

}  // namespace engine
