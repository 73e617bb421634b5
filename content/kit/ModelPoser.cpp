// Procedural poses for the kit's models.
#include "content/kit/ModelPoser.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace content::kit {

namespace {

constexpr float kTau = 6.2831853f;

float Wave(float cycle, float phase = 0) {
    return std::sin(kTau * (cycle + phase));
}

// 0 → 1 quickly, then held: how far a fall has gone.
float EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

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

PoseDelta Walk(PoseRole role, float phase, const PoseInput& in) {
    PoseDelta d;
    float w = Wave(in.cycle);
    switch (role) {
        case PoseRole::Hips:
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

PoseDelta Hit(PoseRole role, const PoseInput& in) {
    PoseDelta d;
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
    float f = EaseOut(in.cycle * 1.3f);
    switch (role) {
        case PoseRole::Hips:
            if (in.biped)
                d.euler.x = -82.0f * f;
            else
                d.euler.z = 95.0f * f;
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

PoseDelta Win(PoseRole role, const PoseInput& in) {
    PoseDelta d;
    float jump = std::max(0.0f, Wave(in.cycle));
    switch (role) {
        case PoseRole::Hips:
            d.offset.y = 0.35f * jump;
            break;
        case PoseRole::ArmL:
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

glm::quat Apply(const glm::quat& rest, const glm::vec3& euler) {
    return rest * engine::Mathf::Euler(euler);
}

}  // namespace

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

void ModelPoser::AddPivot(engine::Transform* pivot, std::string_view role, float phase) {
    PoseRole r = PoseRoleNamed(role);
    if (!pivot || r == PoseRole::None) return;
    pivots_.push_back({pivot, r, phase, pivot->localPosition(), pivot->localRotation()});
    if (r == PoseRole::Hips) restHeight_ = pivot->localPosition().y;
    if (r == PoseRole::LegL || r == PoseRole::LegR) biped_ = true;
}

PoseInput ModelPoser::InputFor(std::string_view state, float seconds, float length, bool loop) const {
    PoseInput in;
    in.kind = PoseKindOf(state);
    in.seconds = seconds;
    in.cycle = length > 0 ? seconds / length : 0;
    in.cycle = loop ? in.cycle - std::floor(in.cycle) : std::clamp(in.cycle, 0.0f, 1.0f);
    in.restHeight = restHeight_;
    in.biped = biped_;
    return in;
}

void ModelPoser::Pose() {
    engine::Animator* anim = animator.get();
    if (!anim || !anim->controller) return;
    const std::string state = anim->currentState();
    const int index = anim->controller->FindState(state);
    const bool loop = index >= 0 && anim->controller->states[index].loop;
    const PoseInput now = InputFor(state, anim->clipTime(), anim->currentLength(), loop);

    // During a cross-fade the next state's pose blends in.
    bool blending = anim->IsInTransition();
    PoseInput next;
    float blend = 0;
    if (blending) {
        const std::string nextName = anim->nextState();
        const int ni = anim->controller->FindState(nextName);
        const float len = ni >= 0 ? anim->controller->states[ni].length : 1.0f;
        next = InputFor(nextName, anim->nextNormalizedTime() * len, len,
                        ni >= 0 && anim->controller->states[ni].loop);
        blend = anim->transitionProgress();
    }
    for (const Pivot& p : pivots_) {
        engine::Transform* t = p.transform.get();
        if (!t) continue;
        PoseDelta d = PoseFor(p.role, p.phase, now);
        if (blending) {
            PoseDelta e = PoseFor(p.role, p.phase, next);
            d.euler = glm::mix(d.euler, e.euler, blend);
            d.offset = glm::mix(d.offset, e.offset, blend);
        }
        t->SetLocalRotation(Apply(p.restRotation, d.euler));
        t->SetLocalPosition(p.restPosition + d.offset);
    }
}

}  // namespace content::kit
