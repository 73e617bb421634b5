// The short floating text popup ("UI/inforShow"): shows Sys::showInforStr, plays its "move"
// animation and goes back to the pool under "inforShow" after two seconds.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class InforShow : public engine::Component {
  public:
    static constexpr float kShowSeconds = 2.0f;

    engine::Ref<engine::Text> showText;
    engine::Ref<engine::Animator> showAnim;

    void OnEnable() override;
    std::string TypeName() const override { return "InforShow"; }

  private:
    engine::Routine Recycle();
};
