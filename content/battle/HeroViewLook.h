// Shows the end-of-battle stage's picture: the game-over camera's render texture.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RawImage;
}  // namespace engine

namespace content::battle {

class HeroViewLook : public engine::Component {
  public:
    engine::Ref<engine::RawImage> view;
    void Start() override;
    std::string TypeName() const override { return "HeroViewLook"; }
};

}  // namespace content::battle
