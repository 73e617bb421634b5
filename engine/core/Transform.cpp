#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    if (Assign(localRotation_, glm::quat(glm::radians(degrees)))) Moved();
}

void Transform::MarkStale() {
    worldStale_ = rotationStale_ = true;
    for (Transform* child : children_) child->Moved();
}

void Transform::MarkWorldStale() {
    worldStale_ = true;
    for (Transform* child : children_) child->Shifted();
}

void Transform::ComputeRotation() const {
    if (parent_) {
        parent_->RefreshRotation();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        worldRotation_ = localRotation_;
    }
    rotationStale_ = false;
    rotationInverseStale_ = true;
}

void Transform::ComputeRotationInverse() const {
    worldRotationInverse_ = glm::inverse(worldRotation_);
    rotationInverseStale_ = false;
}

namespace {

// 0 * x is a zero for every finite x and NaN for the others, so one product of the sum tells
// that all are finite (a sum that overflows only sends finite values down the full product).
bool AllFinite(const glm::mat4& m) {
    const glm::vec4 sum = (m[0] + m[1]) + (m[2] + m[3]);
    return (sum.x + sum.y + sum.z + sum.w) * 0.0f == 0.0f;
}

constexpr uint32_t kSignBit = 0x80000000u;

uint32_t SignOf(float v) {
    return std::bit_cast<uint32_t>(v) & kSignBit;
}

// A sum of zero terms is -0 only when every term is: the zero whose sign bit is the AND of the
// terms' sign bits. Added to a sum's one other term (a number or a zero), it gives what the
// whole sum gives.
float ZeroOfSum(uint32_t signs) {
    return std::bit_cast<float>(signs & kSignBit);
}

uint32_t AllSigns(const glm::vec4& v) {
    return std::bit_cast<uint32_t>(v.x) & std::bit_cast<uint32_t>(v.y) & std::bit_cast<uint32_t>(v.z) &
           std::bit_cast<uint32_t>(v.w);
}

// m * identity to the bit for a finite m: each entry of row i is its own term plus zeros with
// the signs of the row's other entries.
glm::mat4 TimesIdentity(const glm::mat4& m) {
    const glm::mat4 rows = glm::transpose(m);
    const glm::vec4 zeros(ZeroOfSum(AllSigns(rows[0])), ZeroOfSum(AllSigns(rows[1])),
                          ZeroOfSum(AllSigns(rows[2])), ZeroOfSum(AllSigns(rows[3])));
    glm::mat4 out;
    for (int j = 0; j < 4; ++j) out[j] = m[j] + zeros;
    return out;
}

}  // namespace

bool Transform::LocalIsIdentity() const {
    static const glm::quat kNoTurn(1, 0, 0, 0);
    static const glm::vec3 kUnitScale(1.0f);
    uint32_t position[3];
    std::memcpy(position, &localPosition_, sizeof position);
    return ((position[0] | position[1] | position[2]) & 0x7fffffffu) == 0 &&
           std::memcmp(&localRotation_, &kNoTurn, sizeof kNoTurn) == 0 &&
           std::memcmp(&localScale_, &kUnitScale, sizeof kUnitScale) == 0;
}

void Transform::ComputeWorld() const {
    if (!parent_) {
        world_ = localMatrix();
        worldScale_ = localScale_;
    } else {
        parent_->RefreshWorld();
        // The battle's parents stand at the origin unturned, and many children sit on their
        // parent unmoved: the product with an exact identity is had without multiplying.
        if (parent_->worldIdentity_) {
            if (!ComposeLocal(world_, true)) world_ = parent_->world_ * localMatrix();
        } else if (LocalIsIdentity() && AllFinite(parent_->world_)) {
            world_ = TimesIdentity(parent_->world_);
        } else {
            world_ = parent_->world_ * localMatrix();
        }
        worldScale_ = parent_->worldScale_ * localScale_;
    }
    worldIdentity_ = IsIdentity(world_, false);
    RefreshRotation();
    worldStale_ = false;
    inverseStale_ = true;
}

bool Transform::IsIdentity(const glm::mat4& m, bool signedZeros) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            uint32_t bits;
            std::memcpy(&bits, &m[c][r], sizeof bits);
            const uint32_t zero = signedZeros ? bits & 0x7fffffffu : bits;
            if (c == r ? bits != 0x3f800000u : zero != 0) return false;
        }
    return true;
}

glm::vec3 Transform::ZerosThrough(const glm::mat4& m, const glm::vec3& p) {
    // Each component's other terms are zeros: adding +0 gives a zero component the +0 of a
    // sum of zeros, and that sum is -0 only when every term is.
    glm::vec3 out = p + 0.0f;
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    for (int r = 0; r < 3; ++r) {
        if (v[r] != 0.0f || !std::signbit(v[r]) || !std::signbit(m[3][r])) continue;
        bool allNegative = true;
        for (int c = 0; c < 3 && allNegative; ++c)
            if (c != r) allNegative = std::signbit(m[c][r]) != std::signbit(v[c]);
        if (allNegative) out[r] = -0.0f;
    }
    return out;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m;
    if (ComposeLocal(m, false)) return m;
    m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

bool Transform::ComposeLocal(glm::mat4& m, bool timesIdentity) const {
    // The matrix is translate * rotate * scale; for a finite position and rotation it is
    // composed here entry by entry as that product gives it, to the sign of each zero.
    // Many objects move without turning (bullets in flight): the rotation's matrix is kept.
    if (!turnKnown_ || std::memcmp(&turnOf_, &localRotation_, sizeof turnOf_) != 0) {
        localTurn_ = glm::mat3_cast(localRotation_);
        turnOf_ = localRotation_;
        turnKnown_ = true;
    }
    const glm::mat3& r = localTurn_;
    const glm::vec3& p = localPosition_;
    const glm::vec3 rows = (r[0] + r[1]) + r[2];
    if ((p.x + p.y + p.z + rows.x + rows.y + rows.z) * 0.0f != 0.0f) return false;
    // Translating the identity gives each coordinate plus zeros, ending with +0.
    const glm::vec3 t = p + 0.0f;
    const uint32_t tSigns[3] = {SignOf(t.x), SignOf(t.y), SignOf(t.z)};
    glm::vec4 columns[3];
    for (int j = 0; j < 3; ++j) {
        // Entry i of rotation column j gathers zeros signed as the column's other entries
        // and as t[i] (t[i] * 0, never -0 for a translation of zero).
        const glm::vec3& c = r[j];
        const uint32_t column = SignOf(c.x) & SignOf(c.y) & SignOf(c.z);
        const glm::vec3 zeros(ZeroOfSum(column & tSigns[0]), ZeroOfSum(column & tSigns[1]),
                              ZeroOfSum(column & tSigns[2]));
        columns[j] = glm::vec4(c + zeros, 0.0f) * localScale_[j];
    }
    if (timesIdentity) {
        // identity * local: the scaled columns must be finite too; the translation column
        // (t, 1) has no -0 and a positive entry, so it comes through as it is.
        const glm::vec4 sum = (columns[0] + columns[1]) + columns[2];
        if ((sum.x + sum.y + sum.z + sum.w) * 0.0f != 0.0f) return false;
        for (glm::vec4& c : columns) c += ZeroOfSum(AllSigns(c));
    }
    m[0] = columns[0];
    m[1] = columns[1];
    m[2] = columns[2];
    m[3] = glm::vec4(t, 1.0f);
    return true;
}

glm::mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

const glm::mat4& Transform::InverseWorld() const {
    RefreshWorld();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseIdentity_ = IsIdentity(worldInverse_, true);
        inverseStale_ = false;
    }
    return worldInverse_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return InverseWorld();
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    const glm::mat4& inverse = parent_->InverseWorld();
    if (!parent_->inverseIdentity_ || !std::isfinite(p.x + p.y + p.z)) {
        SetLocalPosition(glm::vec3(inverse * glm::vec4(p, 1.0f)));
        return;
    }
    // Only a component of -0 can come out of the product otherwise than it went in.
    auto negativeZero = [](float v) { return std::bit_cast<uint32_t>(v) == kSignBit; };
    SetLocalPosition(negativeZero(p.x) || negativeZero(p.y) || negativeZero(p.z) ? ZerosThrough(inverse, p)
                                                                                 : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? parent_->InverseRotation() * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * glm::quat(glm::radians(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
    // quatLookAtLH points +z at the target, matching forward() = rotation * (0,0,1).
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    Transform* old = parent_;
    if (old) {
        auto& c = old->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    HierarchyChanged();
    MarkStale();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    if (gameObject) world().OnTransformReparented(this, old);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

std::vector<Transform*>& Transform::siblings() {
    static std::vector<Transform*> none;
    if (parent_) return parent_->children_;
    if (scene_) return scene_->roots_;
    return none;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (gameObject) world().OnSiblingsReordered(this);
}

void Transform::SetAsLastSibling() {
    auto& list = siblings();
    SetSiblingIndex(static_cast<int>(list.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
