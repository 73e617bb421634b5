// The root of every bullet template: flies straight along its own forward axis for flyTime
// seconds and goes back to the pool under recycleStr. Its name carries the damage of one hit
// (the gun or partner that fires it writes it), and its sub-bullets, direct children with
// contact volumes, are what strike enemies; each one that hits disappears until the bullet is
// fired again.
//
// To fire one: take it with Sys::Get(key, "little/" + key, bulletParent), set its name to the
// decimal damage, place it, then activate it. recycleStr must equal the key it is taken by.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Bullet : public engine::Component {
  public:
    float bulletSpeed = 15.0f;  // units per second
    float flyTime = 1.0f;       // seconds
    float countTime = 0.0f;
    std::string recycleStr = "bulletFather1";
    engine::Ref<engine::Animator> bulletAnim;
    bool canAnim = true;
    std::vector<engine::Ref<engine::GameObject>> bulletSons;

    void OnEnable() override;
    void FixedUpdate() override;
    // One physics step of flight.
    void BulletMove(float stepSeconds);

    std::string TypeName() const override { return "Bullet"; }

  private:
    // A bullet flies without turning: its forward axis is worked out again only for a new turn.
    struct Heading {
        bool known = false;
        glm::quat turn{1, 0, 0, 0};
        glm::vec3 forward{0, 0, 1};
    };
    Heading heading_;
};
