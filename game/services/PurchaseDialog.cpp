// The stand-in purchase dialog.
#include "game/services/PurchaseDialog.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"

// Shows one purchase confirmation at a time and hands the outcome back through a callback.
// IAPButton::Purchase builds the texts and calls Open, which fills a new dialog and remembers it
// in shown_. Confirming runs the callback, cancelling drops it. Both endings go through Close,
// which frees shown_ for the next dialog.
bool PurchaseDialog::Open(const std::string& product, const std::string& price,
                          std::function<void()> onPurchased) {
    if (shown_ || !engine::HasTemplate(kTemplate)) return false;
    engine::GameObject* root = engine::Instantiate(kTemplate);
    auto* dialog = root ? root->GetComponent<PurchaseDialog>() : nullptr;
    if (!dialog) return false;
    if (engine::Text* text = dialog->productText.get()) text->text = product;
    if (engine::Text* text = dialog->priceText.get()) text->text = price;
    dialog->onPurchased = std::move(onPurchased);
    shown_ = dialog;
    return true;
}

PurchaseDialog* PurchaseDialog::shown() {
    return shown_.get();
}

void PurchaseDialog::PurchaseConfirm() {
    // Takes the callback out before Close destroys the dialog and runs it last, so it may itself
    // open another dialog: shown_ is empty by then.
    auto paid = std::move(onPurchased);
    onPurchased = nullptr;  // a second tap in the same frame pays nothing more
    Close();
    engine::Log::Info("purchase confirmed");
    if (paid) paid();
}

void PurchaseDialog::PurchaseCancel() {
    onPurchased = nullptr;
    Close();
    engine::Log::Info("purchase cancelled");
}

void PurchaseDialog::Close() {
    if (shown_.get() == this) shown_.reset();
    engine::Destroy(gameObject);
}

void PurchaseDialog::OnDestroy() {
    // Covers a dialog destroyed without Close; the comparison keeps it from clearing a newer
    // dialog's entry.
    if (shown_.get() == this) shown_.reset();
}

void IAPButton::Purchase() {
    const Shop* item = GameDate::Instance().shops.ShopById(productId);
    if (!item) {
        engine::Log::Warn("no shop item {} to buy", productId);
        return;
    }
    const int id = productId;
    // "Gold Pack 1 (20.0K gold)": the pack's name in the player's language and its gold
    // shortened as the shop card shows it.
    const bool english = GameDate::Instance().date.language == 2;
    std::string amount = StrUtil::GetText("@金币");
    amount.replace(amount.find('@'), 1, Sys::Instance().NumToString(std::to_string(item->num)));
    PurchaseDialog::Open(fmt::format("{} ({})", english ? item->nameEng : item->name, amount),
                         fmt::format("${}", item->price), [self = engine::Ref<IAPButton>(this), id] {
                             // The button may be gone by the time the player confirms; then no
                             // event is raised.
                             if (IAPButton* button = self.get()) button->onPurchaseComplete.Invoke(id);
                         });
}
