// Procedural poses for the kit's models.
#include "content/kit/ModelPoser.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/services/Renderer.h"

namespace content::kit {

namespace {

constexpr float kTau = 6.2831853f;

// Cycle and phase are counted in turns, not radians: Wave(0.25) is 1, Wave(0.5) is about 0 and
// Wave(0.75) is -1. A phase of 0.25 therefore runs a quarter turn ahead of phase 0.
float Wave(float cycle, float phase = 0) {
    return std::sin(kTau * (cycle + phase));
}

// 0 → 1 quickly, then held: how far a fall has gone.
float EaseOut(float t) {
    // The clamp keeps the fall from reversing, since the square would grow again past t = 1.
    // Halfway through, t = 0.5 gives 1 - 0.25 = 0.75.
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Small offsets from rest for a looping clip. The waves run at 0.5, 1 or 2 times the cycle, and
// without a phase each is zero at both cycle 0 and cycle 1, so the loop closes without a jump.
// Keep that property when changing a factor. Roles not listed, legs among them, stay at rest.
PoseDelta Idle(PoseRole role, float phase, const PoseInput& in) {
    PoseDelta d;
    float w = Wave(in.cycle);
    switch (role) {
        case PoseRole::Hips:
            d.offset.y = 0.025f * w;
            break;
        case PoseRole::Spine:
            d.euler.x = 2.0f * w;
            break;
        case PoseRole::Head:
            // Half a wave per cycle: the head turns out to 6 degrees at cycle 0.5 and is back at 0
            // when the clip wraps.
            d.euler.y = 6.0f * Wave(in.cycle * 0.5f);
            break;
        case PoseRole::ArmL:
            d.euler.z = -3.0f * w;
            break;
        case PoseRole::ArmR:
            d.euler.z = 3.0f * w;
            break;
        case PoseRole::WingL:
        case PoseRole::WingR:
            // The wings mirror each other through the sign, so one wave drives both, beating twice
            // per cycle.
            d.euler.z = (role == PoseRole::WingL ? 1.0f : -1.0f) * 12.0f * Wave(in.cycle * 2.0f);
            break;
        case PoseRole::Tail:
            d.euler.y = 15.0f * Wave(in.cycle * 2.0f);
            break;
        case PoseRole::Crawl:
            d.euler.z = 4.0f * Wave(in.cycle, phase);
            break;
        default:
            break;
    }
    return d;
}

// One cycle is a full stride. LegL and LegR swing in opposition, and each arm swings against the
// leg on its own side. Leg and Crawl pivots take their timing from their own phase, so the model's
// data decides the gait: phases 0 and 0.5 give two legs half a stride apart.
PoseDelta Walk(PoseRole role, float phase, const PoseInput& in) {
    PoseDelta d;
    float w = Wave(in.cycle);
    switch (role) {
        case PoseRole::Hips:
            // The absolute value turns one wave into two bumps, so the hips rise once for each
            // leg's swing.
            d.offset.y = 0.04f * std::abs(w);
            d.euler.z = 3.0f * w;
            break;
        case PoseRole::Spine:
            d.euler.y = 5.0f * w;
            break;
        case PoseRole::Head:
            d.euler.z = 4.0f * w;
            break;
        case PoseRole::LegL:
            d.euler.x = 28.0f * w;
            break;
        case PoseRole::LegR:
            d.euler.x = -28.0f * w;
            break;
        case PoseRole::ArmL:
            d.euler.x = -18.0f * w;
            break;
        case PoseRole::ArmR:
            d.euler.x = 18.0f * w;
            break;
        case PoseRole::Leg:
            d.euler.x = 32.0f * Wave(in.cycle, phase);
            break;
        case PoseRole::Crawl:
            d.euler.y = 16.0f * Wave(in.cycle, phase);
            // The lift runs a quarter turn ahead of the yaw, so the leg is raised while it swings
            // towards positive yaw and stays down on the way back. With cycle + phase = 0 the yaw
            // is 0 and the lift 10 degrees; at 0.25 the yaw is 16 and the lift 0; from there to
            // 0.75 the lift is held at 0.
            d.euler.z = 10.0f * std::max(0.0f, Wave(in.cycle, phase + 0.25f));
            break;
        case PoseRole::WingL:
        case PoseRole::WingR:
            d.euler.z = (role == PoseRole::WingL ? 1.0f : -1.0f) * 28.0f * Wave(in.cycle * 2.0f);
            break;
        case PoseRole::Tail:
            d.euler.y = 25.0f * Wave(in.cycle * 2.0f);
            break;
        default:
            break;
    }
    return d;
}

// A kick at the start of the clip that settles by its end: one shot per clip.
PoseDelta Attack(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    // Strongest on the first frame, with no build-up: 1 at cycle 0, 0.25 at 0.5 and 0 at 1. This
    // relies on InputFor keeping cycle within 0 to 1, as the square would rise again beyond it.
    float kick = (1.0f - in.cycle) * (1.0f - in.cycle);
    switch (role) {
        case PoseRole::Gun:
            d.offset.z = -0.08f * kick;
            d.euler.x = -9.0f * kick;
            break;
        case PoseRole::ArmR:
            d.euler.x = -10.0f * kick;
            break;
        case PoseRole::ArmL:
            d.euler.x = -5.0f * kick;
            break;
        case PoseRole::Spine:
            d.euler.x = -3.0f * kick;
            break;
        case PoseRole::Head:
            d.euler.x = -4.0f * kick;
            break;
        case PoseRole::WingL:
        case PoseRole::WingR:
            d.euler.z = (role == PoseRole::WingL ? 1.0f : -1.0f) * 30.0f * kick;
            break;
        case PoseRole::Leg:
        case PoseRole::Crawl:
            d.euler.x = -8.0f * kick;
            break;
        default:
            break;
    }
    return d;
}

// A flinch that leaves the rest pose and returns to it within one clip.
PoseDelta Hit(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    // Half a sine wave: 0 at the start, 1 at cycle 0.5 and back to 0 at the end, so the clip
    // begins and ends at rest.
    float f = std::sin(3.14159265f * std::clamp(in.cycle, 0.0f, 1.0f));
    switch (role) {
        case PoseRole::Hips:
            d.offset.z = -0.06f * f;
            break;
        case PoseRole::Spine:
            d.euler.x = -16.0f * f;
            break;
        case PoseRole::Head:
            d.euler.x = -14.0f * f;
            break;
        case PoseRole::ArmL:
            d.euler.z = -14.0f * f;
            break;
        case PoseRole::ArmR:
            d.euler.z = 14.0f * f;
            break;
        case PoseRole::Crawl:
            d.euler.z = 12.0f * f;
            break;
        default:
            break;
    }
    return d;
}

// Two-legged models fall on their backs; others roll onto their side and curl their legs.
PoseDelta Die(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    // The factor 1.3 ends the fall at about cycle 0.77, and the body then lies still for the rest
    // of the clip. At cycle 0.5, t is 0.65 and f is about 0.88, so a biped is already tipped back
    // some 72 degrees.
    float f = EaseOut(in.cycle * 1.3f);
    switch (role) {
        case PoseRole::Hips:
            if (in.biped)
                d.euler.x = -82.0f * f;
            else
                d.euler.z = 95.0f * f;
            // Turning about the hips alone would leave the body hanging at hip height, so the
            // pivot also sinks by a share of its rest height. Hips resting at 0.8 sink by 0.6 on a
            // biped and by 0.4 otherwise. A rest height below zero gives no drop, rather than a
            // rise.
            d.offset.y = -std::max(0.0f, in.restHeight * (in.biped ? 0.75f : 0.5f)) * f;
            break;
        case PoseRole::Head:
            d.euler.x = -20.0f * f;
            break;
        case PoseRole::ArmL:
        case PoseRole::ArmR:
            d.euler.x = 45.0f * f;
            break;
        case PoseRole::Leg:
            d.euler.x = 40.0f * f;
            break;
        case PoseRole::Crawl:
            d.euler.z = 45.0f * f;
            break;
        default:
            break;
    }
    return d;
}

// A repeated jump for joy. ArmR has no case here and stays at rest, while the Gun pivot tilts up
// with the jump.
PoseDelta Win(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    // Cutting off the negative half gives one hop in the first half of the cycle and a pause on
    // the ground in the second.
    float jump = std::max(0.0f, Wave(in.cycle));
    switch (role) {
        case PoseRole::Hips:
            d.offset.y = 0.35f * jump;
            break;
        case PoseRole::ArmL:
            // The constant parts keep this arm partly raised between hops, so unlike the other
            // pivots it is away from rest even at cycle 0. At the top of the hop it reaches -115
            // degrees.
            d.euler.x = -95.0f * jump - 20.0f;
            d.euler.z = -15.0f;
            break;
        case PoseRole::LegL:
        case PoseRole::LegR:
            d.euler.x = -12.0f * jump;
            break;
        case PoseRole::Head:
            d.euler.x = -10.0f * jump;
            break;
        case PoseRole::Gun:
            d.euler.x = -35.0f * jump;
            break;
        case PoseRole::WingL:
        case PoseRole::WingR:
            d.euler.z = (role == PoseRole::WingL ? 1.0f : -1.0f) * 35.0f * Wave(in.cycle * 3.0f);
            break;
        case PoseRole::Tail:
            d.euler.y = 35.0f * Wave(in.cycle * 3.0f);
            break;
        default:
            break;
    }
    return d;
}

// A boss rears up and throws its arms high once.
PoseDelta Skill(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    // The same half wave as in Hit: up to the full pose at cycle 0.5, then back to rest by the
    // end.
    float f = std::sin(3.14159265f * std::clamp(in.cycle, 0.0f, 1.0f));
    switch (role) {
        case PoseRole::Spine:
            d.euler.x = -22.0f * f;
            break;
        case PoseRole::Head:
            d.euler.x = -18.0f * f;
            break;
        case PoseRole::ArmL:
        case PoseRole::ArmR:
            d.euler.x = -80.0f * f;
            break;
        case PoseRole::Crawl:
            d.euler.z = -25.0f * f;
            break;
        case PoseRole::Hips:
            d.offset.y = 0.1f * f;
            break;
        default:
            break;
    }
    return d;
}

// The sample nearest to a time in steps (halves round up), held to the clip: the first for a
// time before the start (or not a number), the last past the end.
int NearestSample(float steps, int count) {
    // Written as a negated comparison so that NaN lands here too. Together with the next test this
    // bounds steps before the cast to int, which would be undefined for NaN or a huge value. With
    // count 4, 1.5 gives 2, 1.4 gives 1 and 9 gives 3.
    if (!(steps > 0)) return 0;
    if (steps >= static_cast<float>(count - 1)) return count - 1;
    const int whole = static_cast<int>(steps);
    return steps - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

// The pose turn is on the right of the product, so its angles are about the pivot's own axes as
// they stand at rest. Zero angles give back the rest rotation.
glm::quat Apply(const glm::quat& rest, const glm::vec3& euler) {
    return rest * engine::Mathf::Euler(euler);
}

}  // namespace

// Matching is exact and case-sensitive. A name not in the table gives None, which
// PoseSheet::AddPivot refuses.
PoseRole PoseRoleNamed(std::string_view role) {
    static const std::map<std::string_view, PoseRole> roles = {
        {"hips", PoseRole::Hips},   {"spine", PoseRole::Spine}, {"head", PoseRole::Head},
        {"armL", PoseRole::ArmL},   {"armR", PoseRole::ArmR},   {"legL", PoseRole::LegL},
        {"legR", PoseRole::LegR},   {"leg", PoseRole::Leg},     {"crawl", PoseRole::Crawl},
        {"wingL", PoseRole::WingL}, {"wingR", PoseRole::WingR}, {"tail", PoseRole::Tail},
        {"gun", PoseRole::Gun},     {"spin", PoseRole::Spin}};
    auto it = roles.find(role);
    return it == roles.end() ? PoseRole::None : it->second;
}

// The keys must match the controller's state names letter for letter, "idel" included. A state
// missing from this table still animates, but as Idle, so a new state needs an entry here to get a
// pose of its own.
PoseKind PoseKindOf(std::string_view state) {
    static const std::map<std::string_view, PoseKind> kinds = {
        {"idel", PoseKind::Idle},         {"m_weapon_idle_A", PoseKind::Idle},
        {"walk", PoseKind::Walk},         {"ZombieA_walk", PoseKind::Walk},
        {"attack", PoseKind::Attack},     {"hit", PoseKind::Hit},
        {"ZombieA_hited", PoseKind::Hit}, {"die", PoseKind::Die},
        {"win", PoseKind::Win},           {"skill", PoseKind::Skill}};
    auto it = kinds.find(state);
    return it == kinds.end() ? PoseKind::Idle : it->second;
}

// The result is relative to the rest pose and depends only on the arguments. That is what lets
// PoseSheet work out a sample once and share it among instances.
PoseDelta PoseFor(PoseRole role, float phase, const PoseInput& in) {
    PoseDelta d;
    switch (in.kind) {
        case PoseKind::Idle:
            d = Idle(role, phase, in);
            break;
        case PoseKind::Walk:
            d = Walk(role, phase, in);
            break;
        case PoseKind::Attack:
            d = Attack(role, in);
            break;
        case PoseKind::Hit:
            d = Hit(role, in);
            break;
        case PoseKind::Die:
            d = Die(role, in);
            break;
        case PoseKind::Win:
            d = Win(role, in);
            break;
        case PoseKind::Skill:
            d = Skill(role, in);
            break;
    }
    // Rings and rotors turn all the time, dead or alive.
    if (role == PoseRole::Spin) d.euler.z += in.seconds * 240.0f;
    return d;
}

// Appends a definition whose index is the pivot's identity: ModelPoser pairs its own list with
// this one by position. A false return means nothing was added, so the caller must not add its
// transform either.
bool PoseSheet::AddPivot(std::string_view role, float phase, const glm::vec3& restPosition,
                         const glm::quat& restRotation) {
    PoseRole r = PoseRoleNamed(role);
    if (r == PoseRole::None) return false;
    pivots_.push_back({r, phase, restPosition, restRotation});
    // Die needs both facts. If several pivots have the Hips role, the last one sets the height.
    // Only LegL or LegR makes a biped; the numbered-by-phase Leg role doesn't.
    if (r == PoseRole::Hips) restHeight_ = restPosition.y;
    if (r == PoseRole::LegL || r == PoseRole::LegR) biped_ = true;
    states_.clear();  // samples made without this pivot are no good
    return true;
}

PoseInput PoseSheet::InputFor(PoseKind kind, float seconds, float length, bool loop) const {
    PoseInput in;
    in.kind = kind;
    in.seconds = seconds;
    // A clip without length stays at cycle 0 instead of dividing by zero.
    in.cycle = length > 0 ? seconds / length : 0;
    // At 5 seconds into a 2 second clip the ratio is 2.5: a looping clip continues at cycle 0.5, a
    // single one is held at 1. Subtracting the floor also brings negative times into range, -0.25
    // becoming 0.75.
    in.cycle = loop ? in.cycle - std::floor(in.cycle) : std::clamp(in.cycle, 0.0f, 1.0f);
    in.restHeight = restHeight_;
    in.biped = biped_;
    return in;
}

// A sheet holds samples for one controller at a time, recognised by its address. Binding another
// one discards all samples, so models sharing a sheet should share the controller as well.
void PoseSheet::Bind(const engine::AnimatorController& controller) {
    controller_ = &controller;
    states_.assign(controller.states.size(), StateSamples{});
    // Room for every state's samples now, while the first instance is set up: a state first
    // reached in the middle of a fight (a boss's skill, a partner's attack) then costs no
    // allocation. The samples themselves are still worked out on first use.
    for (size_t i = 0; i < states_.size(); ++i) Prepare(states_[i], controller.states[i]);
}

void PoseSheet::Prepare(StateSamples& s, const engine::AnimatorState& clip) const {
    const size_t n = pivots_.size();
    s.kind = PoseKindOf(clip.name);
    s.length = clip.length;
    s.loop = clip.loop;
    // One sample per step plus one for time 0, rounded up to cover the end. A clip 2.5 steps long
    // gets 4 samples, at steps 0 to 3; InputFor wraps or clamps the one past the end. An empty
    // clip still gets one, so the count is at least 1.
    s.count = static_cast<int>(std::ceil(std::max(0.0f, clip.length) / kStep)) + 1;
    // The poses of one sample lie side by side, n per sample: pivot i of sample k is at k * n + i.
    // The ready flags, not the contents, tell whether a sample has been worked out.
    s.poses.resize(static_cast<size_t>(s.count) * n);
    s.ready.assign(static_cast<size_t>(s.count), 0);
}

// Returns one pose per pivot, in definition order, or null for a state index the controller
// doesn't have. The pointer leads into the sheet's own storage, so use it before anything adds a
// pivot or binds another controller.
const PoseSheet::Local* PoseSheet::Sample(const engine::AnimatorController& controller, int state,
                                          float seconds) {
    // The size test also catches the cleared list AddPivot leaves behind, so a changed set of
    // pivots is bound afresh.
    if (&controller != controller_ || states_.size() != controller.states.size()) Bind(controller);
    if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
    StateSamples& s = states_[static_cast<size_t>(state)];
    const size_t n = pivots_.size();
    if (s.count == 0) Prepare(s, controller.states[static_cast<size_t>(state)]);
    const int at = NearestSample(seconds / kStep, s.count);
    Local* poses = &s.poses[static_cast<size_t>(at) * n];
    if (!s.ready[static_cast<size_t>(at)]) Fill(s, at, poses);
    return poses;
}

// Kept apart from Sample, which every posed model asks every frame and which seldom meets a
// sample not worked out yet.
void PoseSheet::Fill(StateSamples& s, int at, Local* poses) const {
    // Uses the sample's own time, not the time asked for, so the result is the same whichever
    // instance asks first.
    const PoseInput in = InputFor(s.kind, static_cast<float>(at) * kStep, s.length, s.loop);
    for (size_t i = 0; i < pivots_.size(); ++i) {
        const Definition& p = pivots_[i];
        const PoseDelta d = PoseFor(p.role, p.phase, in);
        poses[i] = {glm::normalize(Apply(p.restRotation, d.euler)), p.restPosition + d.offset};
    }
    s.ready[static_cast<size_t>(at)] = 1;
}

// Call this before BindPivot: it drops the pivots bound so far, and BindPivot ignores pivots while
// there is no sheet.
void ModelPoser::UseSheet(std::shared_ptr<PoseSheet> sheet) {
    sheet_ = std::move(sheet);
    pivots_.clear();
    resolved_ = false;
}

// Bind pivots in the order the sheet defines them, as pairing is by index. A null pivot still
// takes its place, which keeps the later ones aligned; posing skips it. Pivots beyond the sheet's
// definitions are ignored.
void ModelPoser::BindPivot(engine::Transform* pivot) {
    if (sheet_ && pivots_.size() < sheet_->pivots().size()) pivots_.push_back({pivot});
    resolved_ = false;
}

// The transform's present position and rotation become the rest pose, so add a pivot before it has
// been posed. If the poser already uses a sheet, all of that sheet's pivots must be bound first,
// or the new transform and its definition end up at different indices.
void ModelPoser::AddPivot(engine::Transform* pivot, std::string_view role, float phase) {
    if (!pivot) return;
    if (!sheet_ || sheet_.use_count() > 1) {
        // Pivots of this instance alone: its own copy of the definitions so far.
        sheet_ = sheet_ ? std::make_shared<PoseSheet>(*sheet_) : std::make_shared<PoseSheet>();
    }
    if (sheet_->AddPivot(role, phase, pivot->localPosition(), pivot->localRotation()))
        pivots_.push_back({pivot});
    resolved_ = false;
}

// False as well when there is no current world or it has no renderer.
bool ModelPoser::FramesAreDrawn() {
    const engine::World* world = engine::World::CurrentOrNull();
    const engine::IRenderer* renderer = world ? world->services().renderer : nullptr;
    return renderer && renderer->DrawsFrames();
}

// Caches plain pointers so that Pose needn't go through each reference every frame. The cache
// holds until the hierarchy version changes. A single pivot outside this transform leaves the
// whole instance unresolved, and posing then reads the references each time.
void ModelPoser::ResolvePivots() {
    const uint64_t version = engine::Transform::hierarchyVersion();
    if (resolved_ && resolvedVersion_ == version) return;
    bool inside = true;
    for (Pivot& p : pivots_) {
        p.transform = p.ref.get();
        if (p.transform && !p.transform->IsChildOf(transform)) inside = false;
    }
    resolved_ = inside;
    resolvedVersion_ = version;
}

void ModelPoser::Pose() {
    engine::Animator* anim = animator.get();
    if (!anim || !anim->controller || !sheet_) return;
    // Must come before both paths below, since each picks its pointers by resolved_.
    ResolvePivots();
    if (anim->IsInTransition()) {
        PoseBlended(*anim);
        return;
    }
    const PoseSheet::Local* poses =
        sheet_->Sample(*anim->controller, anim->currentStateIndex(), anim->clipTime());
    if (!poses) return;
    // A pivot the state holds still (a leg while idling, a gun while walking) costs a compare:
    // a transform set to the pose it holds stays as it is.
    const size_t n = std::min(pivots_.size(), sheet_->pivots().size());
    const Pivot* pivots = pivots_.data();
    if (!resolved_) {
        for (size_t i = 0; i < n; ++i)
            if (engine::Transform* t = pivots[i].ref.get())
                t->SetLocalPositionAndRotation(poses[i].position, poses[i].rotation);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        if (engine::Transform* t = pivots[i].transform)
            t->SetLocalPositionAndRotation(poses[i].position, poses[i].rotation);
}

// During a cross-fade the next state's pose blends in; worked out per instance, as the two
// clips' times and the blend seldom repeat.
void ModelPoser::PoseBlended(const engine::Animator& anim) {
    const engine::AnimatorController& c = *anim.controller;
    auto inputOf = [&](int index, float seconds) {
        const bool known = index >= 0 && index < static_cast<int>(c.states.size());
        const engine::AnimatorState* s = known ? &c.states[static_cast<size_t>(index)] : nullptr;
        // An index outside the controller's states becomes Idle with no length, hence cycle 0, so
        // the blend still has a valid pose on that side.
        return sheet_->InputFor(s ? PoseKindOf(s->name) : PoseKind::Idle, seconds, s ? s->length : 0.0f,
                                s && s->loop);
    };
    const PoseInput now = inputOf(anim.currentStateIndex(), anim.clipTime());
    const int ni = anim.nextStateIndex();
    const float nextLength =
        ni >= 0 && ni < static_cast<int>(c.states.size()) ? c.states[static_cast<size_t>(ni)].length : 1.0f;
    // InputFor expects seconds, so the normalized time is scaled by the clip's length: 0.25 of a 2
    // second clip is 0.5 seconds, which InputFor turns back into cycle 0.25.
    const PoseInput next = inputOf(ni, anim.nextNormalizedTime() * nextLength);
    const float blend = anim.transitionProgress();
    const auto& definitions = sheet_->pivots();
    const size_t n = std::min(pivots_.size(), definitions.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* t = resolved_ ? pivots_[i].transform : pivots_[i].ref.get();
        if (!t) continue;
        const PoseSheet::Definition& p = definitions[i];
        PoseDelta d = PoseFor(p.role, p.phase, now);
        PoseDelta e = PoseFor(p.role, p.phase, next);
        // Blends the offsets from rest, in degrees per axis, and applies the rest pose once
        // afterwards. A leg at 28 degrees fading to 0 stands at 21 when blend is 0.25.
        d.euler = glm::mix(d.euler, e.euler, blend);
        d.offset = glm::mix(d.offset, e.offset, blend);
        t->SetLocalRotation(Apply(p.restRotation, d.euler));
        t->SetLocalPosition(p.restPosition + d.offset);
    }
}

// Poses only the models whose posing was put off until drawing; those with any other setting are
// left untouched.
void PoseModelsLeftForDrawing(const engine::World& world) {
    for (ModelPoser* poser : world.FindObjectsOfType<ModelPoser>())
        if (poser->when == PoseWhen::Drawn) poser->Pose();
}

}  // namespace content::kit
