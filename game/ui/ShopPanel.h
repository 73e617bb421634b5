// The shop: gold and grenades for rewarded videos, each with a daily limit and a five-minute
// cool-down, and gold packs sold for money (through the purchase dialog). The daily counts are
// kept under keys that begin with today's date, so they start again every calendar day; the
// offer panel for missing gold or grenades adds its videos to the same counts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"
#include "game/data/Shops.h"

class ShopPanel : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kCoolDownSeconds = 300;
    static constexpr int kGoldVideoId = 1;
    static constexpr int kGrenadeVideoId = 2;
    static constexpr int kFirstPackId = 3;  // pack k of goldBuyItems has id k + 3 (shop row k + 2)

    Shops shops;
    int shopId = 0;
    std::vector<engine::Ref<engine::Transform>> roundBgs;
    std::vector<engine::Ref<engine::Text>> adOneText;  // remaining count, status, gold amount
    engine::Ref<engine::GameObject> adOneButton;
    std::string adOneNumKeepStr;
    std::string adOneTimeKeepStr;
    int addGoldNum = 1000;
    std::vector<engine::Ref<engine::Text>> adTwoText;  // remaining count, status
    engine::Ref<engine::GameObject> adTwoButton;
    std::string adTwoNumKeepStr;
    std::string adTwoTimeKeepStr;
    std::vector<engine::Ref<engine::GameObject>> goldBuyItems;
    std::vector<engine::Ref<engine::RectTransform>> uis;

    // Refreshes both video offers from the stored counts and times.
    void InforLoad();
    // Writes the packs' amounts and prices.
    void GoldItemGive();
    void ShopBuyRequest(int id);
    void ShopBuySuccess(int id);
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "ShopPanel"; }

  private:
    FrameWork::BusConnection bus_;
    enum class OfferState { Available, CoolingDown, Exhausted };
    struct Offer {
        int row = 0;
        OfferState state = OfferState::Available;
        engine::RoutineHandle countdown;
    };

    void LoadOffer(Offer& offer, std::vector<engine::Ref<engine::Text>>& texts, engine::GameObject* button,
                   std::string& numKey, std::string& timeKey);
    engine::Routine Countdown(int offerIndex, int seconds);
    void PayVideo(Offer& offer, const std::vector<engine::Ref<engine::Text>>& texts,
                  engine::GameObject* button, const std::string& numKey, const std::string& timeKey);
    static void SetText(const std::vector<engine::Ref<engine::Text>>& texts, size_t index,
                        const std::string& value);
    static glm::vec3 PositionOf(const std::vector<engine::Ref<engine::Text>>& texts, size_t index);

    Offer offers_[2] = {{Shops::goldVideoRow, OfferState::Available, {}},
                        {Shops::grenadeVideoRow, OfferState::Available, {}}};
};
