// Makes a main-menu bar button look selected while its animator's "move" is set: the icon
// rises and grows and the caption shows.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
}  // namespace engine

namespace content {

class BarButtonLook : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::RectTransform> icon;
    engine::Ref<engine::GameObject> caption;

    void LateUpdate() override;
    std::string TypeName() const override { return "BarButtonLook"; }
};

}  // namespace content
