// One missile of a boss's volley. Each time its volley is shown it restarts its flight clip
// "kingMissile" and climbs away from the launcher, speeding up, until it leaves the arena
// high above; the blasts on the partners follow a moment later.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class KingMissile : public engine::Component {
  public:
    engine::Ref<engine::Animator> Anim;

    // The flight: climbs along the launcher's up and forward axes for flightSeconds, then hides.
    float flightSeconds = 1.2f;
    float climb = 14.0f;  // units gained over the flight
    float reach = 3.0f;   // units forward over the flight
    float flownSeconds = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "KingMissile"; }

    // Where the missile is after `seconds` of flight, relative to its resting place.
    glm::vec3 FlightOffset(float seconds) const;

  private:
    glm::vec3 restPosition_{0.0f};
    engine::Ref<engine::GameObject> body_;  // the first child, hidden once the flight ends
};
