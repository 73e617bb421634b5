// The physics of one world: moves the bodies each fixed step, finds which colliders overlap
// (grid broadphase, then exact shape tests) and sends the trigger callbacks. Also answers the
// game's spatial queries (overlap sphere, raycast).
//
// Trigger rules:
//   - a pair reports when at least one collider is a trigger and at least one has a body
//     (colliders sharing one body never report against each other);
//   - OnTriggerEnter the first step a pair overlaps, OnTriggerStay every later step it still
//     does, OnTriggerExit the step it stops;
//   - a collider that leaves physics (disabled, its object deactivated or destroyed) ends its
//     pairs at once and the other side gets OnTriggerExit right away, while the leaving collider
//     is still alive to be passed: inside the call that removed it, or, when that call came from
//     a trigger callback, after the callbacks already due (so no component sees an Exit before
//     the Enter it was about to get);
//   - a side only ever gets Stay and Exit for a pair after it got Enter;
//   - a side that takes itself out of physics in its Enter (a bullet vanishing on a hit) does
//     not rob the other side of the contact: that side still gets its Enter, then its Exit;
//   - each callback goes to every component of the receiving object that overrides it, pairs
//     in the order of their colliders' registration, the lower side first; components being
//     destroyed get none.
// Callbacks may destroy, deactivate or create objects: events are delivered through handles
// and skipped once either side has left physics.
//
// Layers that ignore each other (IgnoreLayerCollision) are never paired by the broadphase,
// so they cost nothing and report nothing. Queries walk the cells of the grid the last step
// built: a collider is found by its current shape, among those whose cells at the last step
// (or since it joined physics) the query touches, so one moved by game code after the step
// is looked for where the step saw it until the next step.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;
class World;

inline constexpr uint32_t kAllLayers = ~0u;

// Whether queries see trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Two colliders overlapping as of the last step, lower registration first. A side is told
// about the pair when its OnTriggerEnter is sent; only a told side later gets Stay and Exit.
struct TriggerPair {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool toldA = false;
    bool toldB = false;
};

class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    void FixedStep(double dt) override;

    // Whether colliders on layers a and b (0..31) meet; all pairs do until told otherwise.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Re-reads every collider's place for the queries now instead of at the next step.
    void SyncQueries() const;

    // Colliders on objects whose layer bit is set in layerMask that touch the sphere, in
    // registration order. The second form fills a caller's buffer and allocates nothing.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    void OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                               uint32_t layerMask = kAllLayers,
                               QueryTriggers triggers = QueryTriggers::Collide) const;
    // The nearest collider the ray enters within maxDistance. A ray starting inside a collider
    // does not hit that collider. False (and hit untouched) when nothing is hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;

    // Pairs that report trigger callbacks and overlapped at the last step, sorted by key.
    const std::vector<TriggerPair>& triggerPairs() const { return activePairs_; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    const GridBroadphase& broadphase() const { return broadphase_; }

    // Called by colliders and bodies as they enter and leave physics. A collider's destructor
    // leaves without notice: by then it can no longer be handed to anyone's callbacks.
    enum class ExitNotice { Send, Skip };
    void Register(Collider* collider);
    void Unregister(Collider* collider, ExitNotice notice = ExitNotice::Send);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

  private:
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        uint64_t key;
        Ref<Collider> a;
        Ref<Collider> b;
        bool toldA;  // for exits: which sides had been told about the pair
        bool toldB;
        uint32_t slot = 0;  // for enters and stays: where the step put the pair in activePairs_
    };
    struct Proxy {
        Proxy(Collider* c, Rigidbody* b);  // takes the collider's shape in place
        Collider* collider;
        Rigidbody* body;
        uint32_t serial;  // the collider's, with its trigger flag, kept at hand for the pairing
        bool isTrigger;
        WorldShape shape;
    };

    void IntegrateBodies(float dt);
    void GatherProxies();
    void FindTriggerPairs();
    bool Reports(const Proxy& a, const Proxy& b) const;
    void DiffPairs();
    void DeliverEvents();
    void DeliverExit(const Event& e);
    void DeliverEnterOrStay(const Event& e);
    // Whether the other side must still take part in physics for an Enter or Stay to go out.
    enum class OtherSide { MustBeIn, MayHaveLeft };
    void DeliverToSide(EventKind kind, const Ref<Collider>& self, const Ref<Collider>& other,
                       OtherSide otherSide = OtherSide::MustBeIn);
    // The side's receivers, once it is known to be due: self and other are selfRef and
    // otherRef as just read.
    void CallReceivers(EventKind kind, Collider* self, Collider* other, const Ref<Collider>& selfRef,
                       const Ref<Collider>& otherRef, OtherSide otherSide);
    static bool StillDue(EventKind kind, Collider* self, Collider* other, OtherSide otherSide);
    static Rigidbody* BodyOf(const Collider& c);
    static const Collider::Listeners& ListenersOf(const Collider& c);
    void DeliverLateEnter(const Ref<Collider>& self, const Ref<Collider>& other);
    TriggerPair* FindActive(uint64_t key, uint32_t slot);
    bool Visible(const Collider* c, uint32_t layerMask, QueryTriggers triggers) const;
    void EnsureQueryGrid() const;
    void Forget(Collider* c);  // drops a leaving collider from the query structures

    uint32_t nextSerial_ = 1;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;

    // Per-step buffers, kept to avoid allocating in a steady step.
    std::vector<Proxy> proxies_;  // collider null where it left physics since the step
    std::vector<Aabb> proxyBounds_;
    std::vector<uint8_t> proxyLayers_;
    uint32_t collides_[32];  // per layer, the mask of layers its colliders meet
    std::vector<IndexPair> candidates_;
    std::vector<TriggerPair> newPairs_;
    std::vector<TriggerPair> activePairs_;
    std::vector<Event> events_;  // this step's events, then exits of colliders leaving meanwhile
    bool delivering_ = false;
    GridBroadphase broadphase_;
    // Queries: colliders that joined since the grid was built, and scratch buffers.
    mutable bool gridBuilt_ = false;
    mutable std::vector<Collider*> fresh_;
    mutable std::vector<uint32_t> queryBoxes_;
};

// The physics queries of the world being ticked.
struct Physics {
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine
