// The battle's floating joystick. The base jumps under the thumb when a drag starts, the knob
// follows the thumb within maxRadius of the base's centre, and the base creeps after a thumb
// that strays further. It publishes one direction on the ground plane (cardir: screen x to
// world x, screen y to world z) that the gunner turns towards. On the desktop the arrow keys
// and WASD publish the same direction while no thumb is on the stick.
//
// The battle is played with two fingers: the thumb holds the stick while another finger taps
// the buttons, so the stick turns multi-touch on, and it follows the one finger that began
// dragging it until that finger lifts.
//
// Positions are canvas pixels, as pointer positions are. The knob is expected to rest at the
// centre of the base.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

class YaoGanControl : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
  public:
    static constexpr float kBaseFollowSpeed = 200.0f;  // pixels per second
    static constexpr float kReleasedAlpha = 0.1f;

    // The live joystick; read by the gunner, written by the battle tutorial.
    static engine::Ref<YaoGanControl> Instance;

    engine::Ref<engine::RectTransform> yaoGanFather;  // the base
    engine::Ref<engine::RectTransform> yaoGanTouch;   // the knob
    engine::Ref<engine::RectTransform> yaoGanSon;     // shown and faded with the base
    float maxRadius = 100.0f;
    float myRadius = 0.0f;
    glm::vec3 moveBackPos{0.0f};
    glm::vec3 dir{0.0f};
    glm::vec3 cardir{0.0f};
    bool isturn = false;
    bool yaoganfatherbeCreat = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // A pressed thumb moved to touchPoint (canvas pixels).
    void OnDragIng(glm::vec3 touchPoint);
    // The thumb was lifted.
    void OnDragEnd();
    // One frame of the base following a thumb that is further than maxRadius away.
    void FollowThumb(float frameSeconds);
    // The keyboard's direction this frame: x from left/right (A/D), y from down/up (S/W).
    static glm::vec2 KeyboardDirection();

    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    std::string TypeName() const override { return "YaoGanControl"; }

  private:
    void SetAlpha(float alpha);
    void TurnByKeyboard();

    glm::vec3 touchPoint_{0.0f};
    bool thumbDown_ = false;
    bool keyboardTurning_ = false;
    static constexpr int kNoPointer = -1;
    int dragPointer_ = kNoPointer;  // the finger on the stick
};
