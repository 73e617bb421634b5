// Our stand-in for the phone's in-app purchase service: a confirmation dialog
// ("UI/PurchaseDialog") naming the product and its price. "PurchaseConfirm" completes the
// purchase and calls back; "PurchaseCancel" closes it and nothing is paid.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"

class PurchaseDialog : public engine::Component {
  public:
    static constexpr const char* kTemplate = "UI/PurchaseDialog";

    engine::Ref<engine::Text> productText;
    engine::Ref<engine::Text> priceText;
    std::function<void()> onPurchased;

    // Shows the dialog over everything (one at a time). False when it cannot be shown.
    static bool Open(const std::string& product, const std::string& price, std::function<void()> onPurchased);
    // The dialog on screen, or null.
    static PurchaseDialog* shown();

    void PurchaseConfirm();
    void PurchaseCancel();

    void OnDestroy() override;
    std::string TypeName() const override { return "PurchaseDialog"; }

  private:
    void Close();
    static inline engine::Ref<PurchaseDialog> shown_;
};

// Sits on a pack's buy button: a click opens the purchase dialog for shop item productId;
// a confirmed purchase raises onPurchaseComplete with the item's id.
class IAPButton : public engine::Component {
  public:
    int productId = 0;
    engine::Event<int> onPurchaseComplete;

    void Purchase();
    std::string TypeName() const override { return "IAPButton"; }
};
