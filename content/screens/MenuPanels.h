// The menu panels and the stand-in service overlays, as templates: "UI/StageChoosePanel",
// "UI/shopPanel", "UI/signPanel", "UI/setPanel", "UI/RewardedVideo", "UI/Interstitial" and
// "UI/PurchaseDialog". Each layout lives in its own file; this registers them all.
#pragma once

#include "engine/core/Handle.h"
#include "game/ui/SetPanel.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content {

void RegisterMenuPanels(engine::World& world);

namespace screens {
engine::GameObject* BuildStageChoosePanel(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildShopPanel(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildSignPanel(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildSetPanel(engine::World& world, engine::Transform* parent);
// A settings switch row: icon, name, and a toggle button whose "off" cover (returned, hidden)
// is the panel's mark. The settings panel and the battle's pause panel show the same rows.
engine::GameObject* SettingSwitchRow(engine::Transform* window, const char* icon, const char* title,
                                     const char* buttonName, const char* markName, float y,
                                     engine::Ref<SetPanel> panel, void (SetPanel::*operation)());
engine::GameObject* BuildRewardedVideo(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildInterstitial(engine::World& world, engine::Transform* parent);
engine::GameObject* BuildPurchaseDialog(engine::World& world, engine::Transform* parent);
// A panel root: fills the parent, or is a canvas of its own (at sortingOrder) when it has none.
engine::GameObject* PanelRoot(engine::World& world, engine::Transform* parent, const char* name,
                              int sortingOrder);
}  // namespace screens

}  // namespace content
