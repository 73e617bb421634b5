// The hit-point bar above an enemy or boss: the number (shortened past three digits) on a
// background whose picture tells how strong the enemy is against the stage's average.
//
// The bar node rides on the enemy in the world; its widgets (bloodImage with bloodText) are
// drawn by the battle's bar canvas ("bloodCanvas"), where the bar keeps them over the node's
// point on screen every frame. Hidden with its enemy, so a pooled enemy's bar goes with it.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class BloodShow : public engine::Component {
  public:
    static constexpr const char* kCanvasName = "bloodCanvas";

    engine::Ref<engine::Image> bloodImage;
    engine::Ref<engine::Text> bloodText;
    std::array<std::string, 5> hpBackground;
    // Background side by the number of characters shown; texts past the table use its last entry.
    std::array<int, 7> groundBackWidth{100, 110, 120, 130, 140, 140, 160};
    int hpBackNum = 0;
    std::string showHPStr;
    int strLength = 0;

    // Strength level 0..4 of hit points against the stage's average.
    static int LevelFor(int hp, int average);
    int BackWidthFor(int length) const;

    void ShowBlood(int HP);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "BloodShow"; }

  private:
    void AttachToCanvas();
    engine::Ref<engine::GameObject> widgets_;
    engine::Ref<engine::RectTransform> widgetsRect_;  // the widgets' own transform
    // Where the widgets were last put: the bar's point, the projection it went through, and
    // what that left on the widgets.
    struct Placed {
        bool valid = false;
        uint64_t projection = 0;
        glm::vec3 world{0.0f};
        engine::HandleId widgets;
        bool inFront = false;
        glm::vec3 local{0.0f};
    };
    Placed placed_;
};
