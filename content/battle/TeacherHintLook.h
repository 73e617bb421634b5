// Points the battle tutorial's hint arrow toward the side the zombie comes from, by the
// animator's "move": 1 the top of the screen (the field's far side), 2 the left, 3 the
// bottom. It bobs so the eye finds it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace content::battle {

class TeacherHintLook : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::RectTransform> arrow;

    void LateUpdate() override;
    std::string TypeName() const override { return "TeacherHintLook"; }

  private:
    static constexpr float kReach = 300;
};

}  // namespace content::battle
