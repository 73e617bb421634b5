// The stand-in store's purchase confirmation.
#include "content/screens/PurchaseDialogLayout.h"

#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "game/core/BackKeyTarget.h"
#include "game/services/PurchaseDialog.h"

namespace content::screens {

using namespace content::ui;

// Builds the confirmation window and connects it to a PurchaseDialog on the root. The product and
// price labels start empty and are handed to the dialog, so their text has to come from there.
// Both buttons just forward to the dialog, as PurchaseCancel or PurchaseConfirm; nothing is
// decided here.
engine::GameObject* BuildPurchaseDialog(engine::World& world, engine::Transform* parent) {
    // The order is 600 against the shop's 10, which sorts the dialog over the shop when both have
    // canvases of their own.
    engine::GameObject* root = PanelRoot(world, parent, "PurchaseDialog", 600);
    auto* dialog = root->AddComponent<PurchaseDialog>();
    engine::GameObject* window = ModalWindow(root->transform, {860, 720}, "商店");
    MakeImage(window->transform, "productIcon", "coin", Place{{0, 100}, {170, 170}});
    dialog->productText = Label(window->transform, "productText", "", Place{{0, -40}, {760, 80}}, 44,
                                Palette::Ink, engine::TextAnchor::MiddleCenter, false);
    dialog->priceText = Label(window->transform, "priceText", "", Place{{0, -120}, {760, 80}}, 56,
                              Palette::Green, engine::TextAnchor::MiddleCenter, false);
    auto ref = engine::Ref<PurchaseDialog>(dialog);
    engine::Button* cancel = MakeButton(window->transform, "PurchaseCancel", "取消",
                                        Place{{-190, 90}, {320, 130}, {0.5f, 0}}, "button_grey");
    cancel->onClick.AddListener([ref] {
        if (PurchaseDialog* d = ref.get()) d->PurchaseCancel();
    });
    // Back acts on the cancel button, so leaving that way also reaches PurchaseCancel.
    BackKeyTarget::PressOnBack(root, cancel);
    MakeButton(window->transform, "PurchaseConfirm", "购买", Place{{190, 90}, {320, 130}, {0.5f, 0}},
               "button_green")
        ->onClick.AddListener([ref] {
            if (PurchaseDialog* d = ref.get()) d->PurchaseConfirm();
        });
    return root;
}

}  // namespace content::screens
