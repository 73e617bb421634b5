// Position, rotation and scale of a game object relative to its parent, and its place among
// its siblings. World values are computed from the chain of parents on demand.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class Transform : public Component {
  public:
    Transform() { lifecycle_ = false; }

    // Setting a value the transform already holds (to the bit) changes nothing: the world
    // poses kept below it stay valid. Poses are often set again unchanged (a walker already
    // facing its way, a model between keys).
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        if (Assign(localPosition_, p)) Shifted();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        if (Assign(localRotation_, glm::normalize(q))) Moved();
    }
    // Both at once, for poses set every frame; the rotation must already be normalised.
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& normalizedRotation) {
        const bool shifted = Assign(localPosition_, p);
        if (Assign(localRotation_, normalizedRotation))
            Moved();
        else if (shifted)
            Shifted();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        if (Assign(localScale_, s)) Shifted();
    }
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const {
        if (!parent_) return localPosition_;
        parent_->RefreshWorld();
        // Through the exact identity a finite point comes out as the product gives it: each
        // component as it is, plus the +0 its sum of zero terms adds.
        if (parent_->worldIdentity_ && std::isfinite(localPosition_.x + localPosition_.y + localPosition_.z))
            return localPosition_ + 0.0f;
        return glm::vec3(parent_->world_ * glm::vec4(localPosition_, 1.0f));
    }
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const {
        if (!parent_) return localRotation_;
        RefreshRotation();
        return worldRotation_;
    }
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    // The product of the scales up the chain, kept with the world matrix.
    glm::vec3 lossyScale() const {
        RefreshWorld();
        return worldScale_;
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    // Turns the forward axis towards a world point, keeping worldUp as up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const {
        RefreshWorld();
        return glm::vec3(world_ * glm::vec4(p, 1.0f));
    }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    std::string TypeName() const override { return "Transform"; }

    // Counts the changes of shape of the subtree under this transform, itself included
    // (objects and components made, moved, reordered or destroyed in it), so a list kept of
    // the subtree knows when to look again.
    uint64_t shapeChanges() const { return shapeChanges_; }

    // Counts changes of parent links anywhere (and whatever else declares itself part of the
    // chain, such as canvases coming and going), so a cached lookup up the chain knows when
    // it must look again.
    static uint64_t hierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }
    static void HierarchyChanged() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }

  protected:
    // Called once the new object is in place under its parent (before any behaviour wakes).
    virtual void OnCreated() {}

  private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& siblings();
    // The world pose is computed when read and kept until this transform or a parent moves.
    // A stale transform's descendants are all stale, so marking stops at a stale one. The
    // world rotation alone (read far more often than the matrix) is kept by the same rule.
    void Moved() {
        if (!worldStale_ || !rotationStale_) MarkStale();
    }
    void MarkStale();
    // A new position or scale leaves every world rotation below as it was: only the world
    // matrices go stale (world rotations leave scale out).
    void Shifted() {
        if (!worldStale_) MarkWorldStale();
    }
    void MarkWorldStale();
    void RefreshWorld() const {
        if (worldStale_) ComputeWorld();
    }
    void RefreshRotation() const {
        if (rotationStale_) ComputeRotation();
    }
    void ComputeWorld() const;
    void ComputeRotation() const;
    // Position, rotation and scale all leave a point as it is: the local matrix is exactly the
    // identity (a position of zeros of either sign gives +0 translations).
    bool LocalIsIdentity() const;
    // Writes the local matrix, or identity * local matrix when timesIdentity, to the bit as the
    // products give them; false (m left undefined) when a value is not finite and the products
    // must be taken.
    bool ComposeLocal(glm::mat4& m, bool timesIdentity) const;
    // The inverse of the world rotation, kept with it: children placed by world rotation ask
    // for it, and their parent often stays still.
    const glm::quat& InverseRotation() const {
        RefreshRotation();
        if (rotationInverseStale_) ComputeRotationInverse();
        return worldRotationInverse_;
    }
    void ComputeRotationInverse() const;
    // The inverse of the world matrix, kept until the world pose changes.
    const glm::mat4& InverseWorld() const;
    // A world matrix that is the identity (with zeros of either sign when signedZeros), as the
    // battle's parents at the origin have: a finite point passes through it without the product.
    static bool IsIdentity(const glm::mat4& m, bool signedZeros);
    // m * (p, 1) to the bit for such an m with zeros of either sign and a finite p with a zero
    // component: the zero takes the sign the product's sum of zero terms gives it.
    static glm::vec3 ZerosThrough(const glm::mat4& m, const glm::vec3& p);
    // Stores value in field; false when the field already held exactly these bits.
    template <class V>
    static bool Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return false;
        field = value;
        return true;
    }

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Scene* scene_ = nullptr;  // the scene whose root list holds this transform, for roots
    uint64_t shapeChanges_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat3 localTurn_{1.0f};  // mat3_cast(turnOf_)
    mutable glm::quat turnOf_{1, 0, 0, 0};
    mutable bool turnKnown_ = false;
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::quat worldRotationInverse_{1, 0, 0, 0};
    mutable glm::mat4 worldInverse_{1.0f};  // kept with the world pose: parents are asked often
    mutable bool worldStale_ = true;
    mutable bool rotationStale_ = true;
    mutable bool inverseStale_ = true;
    mutable bool rotationInverseStale_ = true;
    mutable bool worldIdentity_ = false;    // world_ is exactly the identity
    mutable bool inverseIdentity_ = false;  // worldInverse_ is, up to the signs of its zeros
    static inline std::atomic<uint64_t> hierarchyVersion_{0};
};

}  // namespace engine
