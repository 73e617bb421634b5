// Registration of the menu panels and the service overlays.
#include "content/screens/MenuPanels.h"

#include "content/screens/PurchaseDialogLayout.h"
#include "content/screens/SetPanelLayout.h"
#include "content/screens/ShopPanelLayout.h"
#include "content/screens/SignPanelLayout.h"
#include "content/screens/StageChoosePanelLayout.h"
#include "content/ui/UiKit.h"
#include "engine/core/World.h"

namespace content {

namespace screens {

engine::GameObject* PanelRoot(engine::World& world, engine::Transform* parent, const char* name,
                              int sortingOrder) {
    if (!parent) {
        engine::GameObject* canvas = ui::MakeCanvas(world, name, sortingOrder);
        return canvas;
    }
    return ui::Fill(parent, name);
}

}  // namespace screens

void RegisterMenuPanels(engine::World& world) {
    world.RegisterTemplate("UI/StageChoosePanel", screens::BuildStageChoosePanel);
    world.RegisterTemplate("UI/shopPanel", screens::BuildShopPanel);
    world.RegisterTemplate("UI/signPanel", screens::BuildSignPanel);
    world.RegisterTemplate("UI/setPanel", screens::BuildSetPanel);
    world.RegisterTemplate("UI/RewardedVideo", screens::BuildRewardedVideo);
    world.RegisterTemplate("UI/Interstitial", screens::BuildInterstitial);
    world.RegisterTemplate("UI/PurchaseDialog", screens::BuildPurchaseDialog);
}

}  // namespace content
