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

// Ties template paths to the functions that build the panels, and gives those builders a common
// way to make their root. RegisterMenuPanels passes the function pointers on without calling them.
// PanelRoot uses sortingOrder only when parent is null; under a parent the value is ignored.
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
    struct Panel {
        const char* path;
        screens::PanelBuilder build;
    };
    // A new panel needs a row here, with a builder of the PanelBuilder signature; path is the key
    // its template is registered under.
    static constexpr Panel kPanels[] = {
        {"UI/StageChoosePanel", screens::BuildStageChoosePanel},
        {"UI/shopPanel", screens::BuildShopPanel},
        {"UI/signPanel", screens::BuildSignPanel},
        {"UI/setPanel", screens::BuildSetPanel},
        {"UI/RewardedVideo", screens::BuildRewardedVideo},
        {"UI/Interstitial", screens::BuildInterstitial},
        {"UI/PurchaseDialog", screens::BuildPurchaseDialog},
    };
    for (const Panel& panel : kPanels) world.RegisterTemplate(panel.path, panel.build);
}

}  // namespace content
