// The self-recycling behaviour of pooled battle effects: plays its particles when it becomes
// active and returns itself to the pool under keepStr after needTime seconds.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

class AllEffect : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> Effect;
    // Must equal the pool key the effect is taken by.
    std::string keepStr;
    float needTime = 3.0f;

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "AllEffect"; }

  private:
    // The wait is kept as two numbers rather than a routine: hundreds of effects a second
    // would otherwise each allocate a routine frame.
    double recycleAt_ = 0;
    long long shownFrame_ = 0;
};
