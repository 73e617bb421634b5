#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GrowingBuffers.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bounds grow by this much so rounding in the bounds never hides a pair whose exact shapes
// just touch.
constexpr float kBoundsMargin = 1e-4f;

// Sorting by this key orders pairs by their lower collider's registration, then the other's.
uint64_t PairKey(uint32_t loSerial, uint32_t hiSerial) {
    return (static_cast<uint64_t>(loSerial) << 32) | hiSerial;
}

bool OnLayer(const GameObject* go, uint32_t layerMask) {
    return go->layer >= 0 && go->layer < 32 && ((layerMask >> go->layer) & 1u) != 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World&) {
    for (uint32_t& mask : collides_) mask = ~0u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return ((collides_[a] >> b) & 1u) == 0;
}

PhysicsWorld::~PhysicsWorld() {
    // The world removes its objects before its systems; this only guards odd teardown orders.
    for (Collider* c : colliders_) c->registered_ = false;
    for (Rigidbody* b : bodies_) b->registered_ = false;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* c) {
    if (c->registered_) return;
    if (c->serial_ == 0) c->serial_ = nextSerial_++;
    c->registered_ = true;
    c->physicsIndex_ = colliders_.size();
    colliders_.push_back(c);
    if (gridBuilt_) fresh_.push_back(c);
}

void PhysicsWorld::Forget(Collider* c) {
    // The index may be left from an older step, when the collider was not gathered since.
    if (c->proxyIndex_ >= 0 && static_cast<size_t>(c->proxyIndex_) < proxies_.size() &&
        proxies_[static_cast<size_t>(c->proxyIndex_)].collider == c)
        proxies_[static_cast<size_t>(c->proxyIndex_)].collider = nullptr;
    c->proxyIndex_ = -1;
    if (auto it = std::find(fresh_.begin(), fresh_.end(), c); it != fresh_.end()) fresh_.erase(it);
}

void PhysicsWorld::Unregister(Collider* c, ExitNotice notice) {
    if (!c->registered_) return;
    c->registered_ = false;
    Forget(c);
    size_t index = c->physicsIndex_;
    colliders_[index] = colliders_.back();
    colliders_[index]->physicsIndex_ = index;
    colliders_.pop_back();

    // Its pairs end now. The survivors' exits normally join the delivery queue, so a callback
    // that removes a collider never has exits delivered into the middle of other callbacks;
    // but a collider being deleted on the spot (DestroyImmediate inside a callback) will not
    // outlive the queue, so its exits go out at once.
    bool deliverNow = delivering_ && c->destroying();
    if (!deliverNow) {
        // Nothing runs until the exits are delivered: one pass drops the pairs in order.
        auto involves = [c](const TriggerPair& p) { return p.a == c || p.b == c; };
        auto kept = std::find_if(activePairs_.begin(), activePairs_.end(), involves);
        for (auto it = kept; it != activePairs_.end(); ++it) {
            if (!involves(*it)) {
                *kept++ = *it;
                continue;
            }
            if (notice == ExitNotice::Send && (it->toldA || it->toldB))
                events_.push_back({EventKind::Exit, it->key, it->a, it->b, it->toldA, it->toldB});
        }
        activePairs_.erase(kept, activePairs_.end());
    }
    while (deliverNow) {
        auto it = std::find_if(activePairs_.begin(), activePairs_.end(),
                               [c](const TriggerPair& p) { return p.a == c || p.b == c; });
        if (it == activePairs_.end()) break;
        Event exit{EventKind::Exit, it->key, it->a, it->b, it->toldA, it->toldB};
        activePairs_.erase(it);
        if (notice == ExitNotice::Skip || (!exit.toldA && !exit.toldB)) continue;
        DeliverExit(exit);  // its callbacks may end other pairs: look again from the start
    }
    if (!delivering_) DeliverEvents();
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body->registered_) return;
    body->registered_ = true;
    ++Rigidbody::registrations_;
    body->physicsIndex_ = bodies_.size();
    bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (!body->registered_) return;
    body->registered_ = false;
    ++Rigidbody::registrations_;
    size_t index = body->physicsIndex_;
    bodies_[index] = bodies_.back();
    bodies_[index]->physicsIndex_ = index;
    bodies_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::FixedStep(double dt) {
    IntegrateBodies(static_cast<float>(dt));
    GatherProxies();
    FindTriggerPairs();
    DiffPairs();
    DeliverEvents();
}

void PhysicsWorld::IntegrateBodies(float dt) {
    const bool ordinaryStep = dt >= 0.0f && std::isfinite(dt);
    for (Rigidbody* body : bodies_)
        if (!body->destroying() && !(ordinaryStep && body->AtRest())) body->Integrate(dt, gravity);
}

PhysicsWorld::Proxy::Proxy(Collider* c, Rigidbody* b)
    : collider(c), body(b), serial(c->serial_), isTrigger(c->isTrigger), shape(c->worldShape()) {}

inline Rigidbody* PhysicsWorld::BodyOf(const Collider& c) {
    // The collider's own check, inlined for the common case of nothing having changed.
    if (c.bodyHierarchy_ == Transform::hierarchyVersion() &&
        c.bodyRegistrations_ == Rigidbody::registrationCount() && (!c.body_ || !c.body_->destroying()))
        return c.body_;
    return c.attachedRigidbody();
}

inline const Collider::Listeners& PhysicsWorld::ListenersOf(const Collider& c) {
    // The collider's own check, inlined: it runs for both sides of every contact.
    const Collider::Listeners& kept = c.listeners_;
    if (kept.additions == Component::additionCount() &&
        kept.componentCount == c.gameObject->components().size())
        return kept;
    return c.listeners();
}

void PhysicsWorld::GatherProxies() {
    // Colliders keep their old slots; Forget checks a slot still holds its collider.
    proxies_.clear();
    proxyBounds_.clear();
    proxyLayers_.clear();
    fresh_.clear();
    ReserveGrowing(proxies_, colliders_.size());
    ReserveGrowing(proxyBounds_, colliders_.size());
    ReserveGrowing(proxyLayers_, colliders_.size());
    for (Collider* c : colliders_) {
        if (c->destroying()) continue;  // leaving at the end of the frame: its pairs end now
        c->proxyIndex_ = static_cast<int32_t>(proxies_.size());
        const Proxy& proxy = proxies_.emplace_back(c, BodyOf(*c));
        Aabb box = proxy.shape.Bounds();
        box.min -= glm::vec3(kBoundsMargin);
        box.max += glm::vec3(kBoundsMargin);
        proxyBounds_.push_back(box);
        int layer = c->gameObject->layer;
        proxyLayers_.push_back(static_cast<uint8_t>(layer >= 0 && layer < 32 ? layer : 0));
    }
    gridBuilt_ = true;
}

bool PhysicsWorld::Reports(const Proxy& a, const Proxy& b) const {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body;  // parts of one body never trigger each other
}

void PhysicsWorld::FindTriggerPairs() {
    // Room for two candidates per volume from the first step: a crowd meets a new busiest
    // step now and then, long into a fight, and the lists should not grow there. They grow
    // only when the volumes outnumber that room, as new objects come.
    if (candidates_.capacity() < proxies_.size()) candidates_.reserve(2 * proxies_.size());
    broadphase_.FindPairs(proxyBounds_, candidates_, proxyLayers_, collides_);
    newPairs_.clear();
    // Pairs are at most the candidates. The two pair lists trade places each step, so each
    // takes the candidates' room at once: they grow only when the candidates do.
    newPairs_.reserve(candidates_.capacity());
    for (const IndexPair& candidate : candidates_) {
        const Proxy& pa = proxies_[candidate.a];
        const Proxy& pb = proxies_[candidate.b];
        if (!pa.collider || !pb.collider) continue;
        if (!Reports(pa, pb) || !Overlap(pa.shape, pb.shape)) continue;
        const Proxy* lo = &pa;
        const Proxy* hi = &pb;
        if (hi->serial < lo->serial) std::swap(lo, hi);
        newPairs_.push_back({PairKey(lo->serial, hi->serial), lo->collider, hi->collider, false, false});
    }
    std::sort(newPairs_.begin(), newPairs_.end(),
              [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
}

void PhysicsWorld::DiffPairs() {
    // Both lists are sorted by key: one merge yields the exits, enters and stays in key order.
    events_.clear();
    // Room for the merge's events and for an exit of every new pair whose collider leaves
    // while they are delivered, so a busier step than any before does not grow the list then.
    ReserveGrowing(events_, activePairs_.size() + 2 * newPairs_.size());
    size_t i = 0, j = 0;
    while (i < activePairs_.size() || j < newPairs_.size()) {
        if (j == newPairs_.size() || (i < activePairs_.size() && activePairs_[i].key < newPairs_[j].key)) {
            const TriggerPair& p = activePairs_[i++];
            if (p.toldA || p.toldB) events_.push_back({EventKind::Exit, p.key, p.a, p.b, p.toldA, p.toldB});
        } else if (i == activePairs_.size() || newPairs_[j].key < activePairs_[i].key) {
            const TriggerPair& p = newPairs_[j];
            events_.push_back({EventKind::Enter, p.key, p.a, p.b, false, false, static_cast<uint32_t>(j++)});
        } else {
            TriggerPair& p = newPairs_[j];
            p.toldA = activePairs_[i].toldA;
            p.toldB = activePairs_[i].toldB;
            ++i;
            events_.push_back({EventKind::Stay, p.key, p.a, p.b, false, false, static_cast<uint32_t>(j++)});
        }
    }
    std::swap(activePairs_, newPairs_);
}

void PhysicsWorld::DeliverEvents() {
    // Callbacks may append exits (a collider leaving now); the index walk picks them up.
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];  // a copy: appending may move the list
        if (e.kind == EventKind::Exit)
            DeliverExit(e);
        else
            DeliverEnterOrStay(e);
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsWorld::DeliverExit(const Event& e) {
    if (e.toldA) DeliverToSide(EventKind::Exit, e.a, e.b);
    if (e.toldB) DeliverToSide(EventKind::Exit, e.b, e.a);
}

void PhysicsWorld::DeliverEnterOrStay(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
        const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
        Collider* self = selfRef.get();
        // Most lasting contacts (a bullet inside an enemy) have no one listening for Stay;
        // such a side needs neither the pair looked up nor its components walked.
        if (e.kind == EventKind::Stay && (!self || !(ListenersOf(*self).callbacks & kCallsTriggerStay)))
            continue;
        TriggerPair* pair = FindActive(e.key, e.slot);
        if (!pair) {
            // Ended by the first side's callback, which queued its exit. When that side took
            // itself out (a bullet that vanishes on the hit), the second side is still owed
            // the contact: it hears the Enter and, the pair being over, its Exit right after.
            if (side == 1 && e.kind == EventKind::Enter) DeliverLateEnter(selfRef, otherRef);
            return;
        }
        bool& told = side == 0 ? pair->toldA : pair->toldB;
        if (e.kind == EventKind::Stay && !told) continue;
        Collider* other = otherRef.get();
        if (!self || !other || !self->registered_ || !other->registered_ || self->destroying() ||
            other->destroying())
            continue;
        told = true;  // before the call: pair may move once callbacks run
        CallReceivers(e.kind, self, other, selfRef, otherRef, OtherSide::MustBeIn);
    }
}

void PhysicsWorld::DeliverLateEnter(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other || !self->registered_ || self->destroying() || other->destroying()) return;
    DeliverToSide(EventKind::Enter, selfRef, otherRef, OtherSide::MayHaveLeft);
    DeliverToSide(EventKind::Exit, selfRef, otherRef);
}

TriggerPair* PhysicsWorld::FindActive(uint64_t key, uint32_t slot) {
    // Pairs leave the list only as colliders leave physics, so the pair is usually still
    // where the step put it.
    if (slot < activePairs_.size() && activePairs_[slot].key == key) [[likely]]
        return &activePairs_[slot];
    auto it = std::lower_bound(activePairs_.begin(), activePairs_.end(), key,
                               [](const TriggerPair& p, uint64_t k) { return p.key < k; });
    return it != activePairs_.end() && it->key == key ? &*it : nullptr;
}

bool PhysicsWorld::StillDue(EventKind kind, Collider* self, Collider* other, OtherSide otherSide) {
    if (!self || !other || !self->registered_ || self->destroying()) return false;
    if (kind == EventKind::Exit) return true;
    return !other->destroying() && (otherSide == OtherSide::MayHaveLeft || other->registered_);
}

void PhysicsWorld::DeliverToSide(EventKind kind, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                                 OtherSide otherSide) {
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (StillDue(kind, self, other, otherSide))
        CallReceivers(kind, self, other, selfRef, otherRef, otherSide);
}

void PhysicsWorld::CallReceivers(EventKind kind, Collider* self, Collider* other,
                                 const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                                 OtherSide otherSide) {
    // Both sides are re-read through handles after each call, since that callback may have
    // deactivated, destroyed or even immediately deleted either of them. Only the components
    // that override the callback are called, from the first of them to the last; past the
    // last, only one added since (by a callback) can still be owed the call.
    const auto k = static_cast<size_t>(kind);
    const auto wanted = static_cast<uint8_t>(1u << k);
    const Collider::Listeners& listeners = ListenersOf(*self);
    if (!(listeners.callbacks & wanted)) return;
    const uint64_t additions = listeners.additions;
    size_t end = listeners.last[k] + size_t{1};
    bool called = false;
    for (size_t i = listeners.first[k];; ++i) {
        if (i >= end) {
            if (additions == Component::additionCount()) return;
            end = SIZE_MAX;
        }
        if (called) {
            self = selfRef.get();
            other = otherRef.get();
            if (!StillDue(kind, self, other, otherSide)) return;
        }
        called = false;
        const auto& components = self->gameObject->components();
        if (i >= components.size()) return;
        Component* receiver = components[i].get();
        if (!(receiver->triggerCallbacks() & wanted) || receiver->destroying()) continue;
        called = true;
        switch (kind) {
            case EventKind::Enter:
                receiver->OnTriggerEnter(other);
                break;
            case EventKind::Stay:
                receiver->OnTriggerStay(other);
                break;
            case EventKind::Exit:
                receiver->OnTriggerExit(other);
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Visible(const Collider* c, uint32_t layerMask, QueryTriggers triggers) const {
    if (c->destroying() || !OnLayer(c->gameObject, layerMask)) return false;
    return !(c->isTrigger && triggers == QueryTriggers::Ignore);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
    return results;
}

void PhysicsWorld::SyncQueries() const {
    auto* self = const_cast<PhysicsWorld*>(this);
    self->GatherProxies();
    self->broadphase_.Build(self->proxyBounds_, self->proxyLayers_, self->collides_);
}

void PhysicsWorld::EnsureQueryGrid() const {
    // Before the first step there is no grid yet; a query inside the step (from a trigger
    // callback) uses the one the step just built.
    if (!gridBuilt_) {
        SyncQueries();
        return;
    }
    // The step's pairing may have left some boxes out of the cells; the queries see the same
    // boxes the step did, all of them.
    if (!broadphase_.holdsEveryBox()) {
        auto* self = const_cast<PhysicsWorld*>(this);
        self->broadphase_.Build(self->proxyBounds_, self->proxyLayers_, self->collides_);
    }
}

void PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                         std::vector<Collider*>& results, uint32_t layerMask,
                                         QueryTriggers triggers) const {
    results.clear();
    EnsureQueryGrid();
    WorldShape query;
    query.type = ShapeType::Sphere;
    query.sphere = {center, std::abs(radius)};
    Aabb queryBounds = query.Bounds();
    auto test = [&](Collider* c) {
        if (!c || !Visible(c, layerMask, triggers)) return;
        WorldShape shape = c->worldShape();
        if (queryBounds.Overlaps(shape.Bounds()) && Overlap(query, shape)) results.push_back(c);
    };
    broadphase_.QueryBox(queryBounds, queryBoxes_);
    for (uint32_t box : queryBoxes_) test(proxies_[box].collider);
    for (Collider* c : fresh_) test(c);
    std::sort(results.begin(), results.end(),
              [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) const {
    float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance >= 0.0f)) return false;
    EnsureQueryGrid();
    glm::vec3 dir = direction / length;
    Collider* best = nullptr;
    RayHitInfo bestHit;
    bestHit.distance = maxDistance;
    auto test = [&](Collider* c) {
        if (!c || !Visible(c, layerMask, triggers)) return;
        RayHitInfo candidate;
        if (!engine::Raycast(c->worldShape(), origin, dir, bestHit.distance, candidate)) return;
        bool nearer = !best || candidate.distance < bestHit.distance ||
                      (candidate.distance == bestHit.distance && c->serial_ < best->serial_);
        if (!nearer) return;
        best = c;
        bestHit = candidate;
    };
    for (Collider* c : fresh_) test(c);
    // Cells are walked nearest first, and a collider is in every cell its bounds touch, so
    // one hit at distance d was met in a cell entered at d or before: once the cell being
    // entered lies beyond the best hit, nothing further on can be nearer.
    broadphase_.WalkRay(origin, dir, maxDistance, [&](uint32_t box, float cellEntry) {
        if (best && cellEntry > bestHit.distance) return false;
        test(proxies_[box].collider);
        return true;
    });
    if (!best) return false;
    hit.collider = best;
    hit.distance = bestHit.distance;
    hit.normal = bestHit.normal;
    hit.point = origin + dir * bestHit.distance;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    return World::Current().GetSystem<PhysicsWorld>().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, QueryTriggers triggers) {
    return World::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, layerMask,
                                                              triggers);
}

}  // namespace engine
