// Shows the game-over panel's outcome from the animator's "win": 1 lost, 2 won (the title
// and the colour of the round backdrop).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace content::battle {

class OutcomeLook : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> winTitle;
    engine::Ref<engine::GameObject> lostTitle;
    engine::Ref<engine::Image> roundBg;

    void LateUpdate() override;
    std::string TypeName() const override { return "OutcomeLook"; }
};

}  // namespace content::battle
