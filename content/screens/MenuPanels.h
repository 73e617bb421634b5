// The menu panels and the stand-in service overlays, as templates: "UI/StageChoosePanel",
// "UI/shopPanel", "UI/signPanel", "UI/setPanel", "UI/RewardedVideo", "UI/Interstitial" and
// "UI/PurchaseDialog". Each layout lives in its own file; this registers them all.
#pragma once

#include "content/screens/PanelLayout.h"

namespace content {

void RegisterMenuPanels(engine::World& world);

namespace screens {
engine::GameObject* BuildRewardedVideo(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildInterstitial(engine::World& world, engine::Transform* parent);
// A panel root: fills the parent, or is a canvas of its own (at sortingOrder) when it has none.
engine::GameObject* PanelRoot(engine::World& world, engine::Transform* parent, const char* name,
                              int sortingOrder);
}  // namespace screens

}  // namespace content
