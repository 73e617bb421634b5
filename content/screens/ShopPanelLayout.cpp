// The shop's layout: two video offers on turning rays, and six gold packs in a grid.
#include "content/screens/ShopPanelLayout.h"

#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/PurchaseDialog.h"
#include "game/ui/ShopPanel.h"

namespace content::screens {

using namespace content::ui;

namespace {

// Builds the shop in two parts, the video offers above and the gold packs below, and fills a
// ShopPanel's lists with the objects it updates. The lists are filled by appending, so the order
// of the build calls decides each entry's index. A video offer sends its id to ShopBuyRequest and
// stops there. A pack does the same, then starts the purchase on its IAPButton, whose completion
// event leads to ShopBuySuccess. Listeners hold handles and test them before use.
constexpr int kPackCount = 6;
// The tab panels fill the space between the main menu's header and its button bar.
constexpr float kContentHeight = 1480;
constexpr float kContentCentreY = 0;

// The texts and place in which the two offers differ; x is the card's centre. With cards 470 wide,
// -245 and 245 leave a gap of 20 between them.
struct OfferCard {
    const char* name;
    const char* title;
    const char* icon;
    float x;
};

engine::Ref<ShopPanel> RefOf(ShopPanel* panel) {
    return engine::Ref<ShopPanel>(panel);
}

// One video offer: its rays, icon, amount, remaining count, status and watch button.
void BuildOffer(ShopPanel* panel, engine::Transform* parent, const OfferCard& card, int id) {
    engine::GameObject* box =
        MakeImage(parent, card.name, "tile", Place{{card.x, -165}, {470, 540}, {0.5f, 1}, {0.5f, 1}})
            ->gameObject;
    engine::Transform* t = box->transform;
    engine::Image* rays = MakeImage(t, "roundBgs" + std::to_string(id - 1), "glow",
                                    Place{{0, 95}, {300, 300}}, glm::vec4(1, 0.92f, 0.5f, 0.9f));
    // Appended in build order, so the gold offer, built first, has the first entry.
    panel->roundBgs.emplace_back(rays->transform);
    MakeImage(t, "ribbon", "ribbon", Place{{0, -8}, {440, 96}, {0.5f, 1}, {0.5f, 1}});
    Label(t, "titleText", card.title, Place{{0, -12}, {420, 86}, {0.5f, 1}, {0.5f, 1}}, 40, Palette::White);
    MakeImage(t, "icon", card.icon, Place{{0, 95}, {140, 140}});
    // This must be a reference: the labels below have to land in the panel's own list, and a copy
    // would be lost on return.
    auto& texts = id == ShopPanel::kGoldVideoId ? panel->adOneText : panel->adTwoText;
    const std::string prefix = id == ShopPanel::kGoldVideoId ? "adOneText" : "adTwoText";
    texts.emplace_back(Label(t, prefix + "0", "", Place{{0, -50}, {440, 50}}, 32, Palette::Ink,
                             engine::TextAnchor::MiddleCenter, false));
    texts.emplace_back(Label(t, prefix + "1", "", Place{{0, -100}, {440, 50}}, 38, Palette::PanelEdge,
                             engine::TextAnchor::MiddleCenter, false));
    // The gold amount is an empty label at index 2, left for the panel to write. The grenade
    // amount is the fixed text "X3" and is not handed over, so adTwoText has just two entries and
    // no index 2.
    if (id == ShopPanel::kGoldVideoId)
        texts.emplace_back(Label(t, prefix + "2", "", Place{{0, 5}, {440, 60}}, 48, Palette::Ink,
                                 engine::TextAnchor::MiddleCenter, false));
    else
        Label(t, "amountText", "X3", Place{{0, 5}, {440, 60}}, 48, Palette::Ink,
              engine::TextAnchor::MiddleCenter, false);
    const std::string buttonName = id == ShopPanel::kGoldVideoId ? "adOneButton" : "adTwoButton";
    engine::Button* watch =
        MakeButton(t, buttonName, "", Place{{0, 70}, {340, 100}, {0.5f, 0}}, "button_green");
    MakeImage(watch->transform, "videoIcon", "video", Place{{-100, 4}, {70, 70}});
    Label(watch->transform, buttonName + "Text", "领取", Place{{40, 4}, {220, 90}}, 42, Palette::White);
    // The id is captured by value, so both offers share this listener and the panel can tell which
    // one was tapped.
    watch->onClick.AddListener([ref = RefOf(panel), id] {
        if (ShopPanel* p = ref.get()) p->ShopBuyRequest(id);
    });
    if (id == ShopPanel::kGoldVideoId)
        panel->adOneButton = watch->gameObject;
    else
        panel->adTwoButton = watch->gameObject;
}

// Pack k: a pile of coins, its amount, and a price button that opens the store's dialog.
void BuildPack(ShopPanel* panel, engine::Transform* parent, int k) {
    // Three columns 320 apart and rows 340 apart leave gaps of 20 between the 300 by 320 cards.
    // Pack 5 gets x = (2 - 1) * 320 = 320 and y = -10 - 1 * 340 = -350. The row k / 3 relies on
    // integer division. A seventh pack would start at -690, past the end of the 680-high "packs"
    // node.
    const float x = (k % 3 - 1) * 320.0f;
    const float y = -10.0f - (k / 3) * 340.0f;
    engine::GameObject* item = MakeImage(parent, "goldBuyItems" + std::to_string(k), "tile",
                                         Place{{x, y}, {300, 320}, {0.5f, 1}, {0.5f, 1}})
                                   ->gameObject;
    // Packs are built in order of k, so an entry's index equals its product id minus kFirstPackId.
    panel->goldBuyItems.emplace_back(item);
    engine::Transform* t = item->transform;
    MakeImage(t, "glow", "glow", Place{{0, 60}, {210, 210}}, glm::vec4(1, 0.9f, 0.5f, 0.6f));
    // The pile grows with the pack, from 100 for the first to 150 for the sixth.
    const float pile = 100.0f + 10.0f * k;
    MakeImage(t, "coinPile", "coin", Place{{0, 60}, {pile, pile}});
    Label(t, "itemNumText", "", Place{{0, -30}, {280, 56}}, 42, Palette::Ink,
          engine::TextAnchor::MiddleCenter, false);
    // One id serves the button's name, the request and the product; they must agree, or the store
    // would sell another pack than the one asked for.
    const int id = ShopPanel::kFirstPackId + k;
    engine::Button* buy = MakeButton(t, "ShopBuyRequest" + std::to_string(id), "",
                                     Place{{0, 55}, {250, 90}, {0.5f, 0}}, "button_yellow");
    // The price sits on the button but belongs to the pack, where the shop writes it.
    Label(t, "itemPriceText", "", Place{{0, 59}, {240, 90}, {0.5f, 0}}, 40, Palette::White,
          engine::TextAnchor::MiddleCenter, false);
    auto* iap = buy->gameObject->AddComponent<IAPButton>();
    iap->productId = id;
    // The panel is told the product the event reports, not the captured id.
    iap->onPurchaseComplete.AddListener([ref = RefOf(panel)](int product) {
        if (ShopPanel* p = ref.get()) p->ShopBuySuccess(product);
    });
    // The request comes before Purchase, so the panel has heard of it by the time the purchase
    // starts and can complete.
    buy->onClick.AddListener([ref = RefOf(panel), store = engine::Ref<IAPButton>(iap), id] {
        if (ShopPanel* p = ref.get()) p->ShopBuyRequest(id);
        if (IAPButton* button = store.get()) button->Purchase();
    });
}

}  // namespace

engine::GameObject* BuildShopPanel(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "shopPanel", 10);
    auto* panel = root->AddComponent<ShopPanel>();
    // Made first, so that it lies behind everything added to the root later.
    Fill(root->transform, "background")->AddComponent<engine::Image>()->color = {0.33f, 0.62f, 0.86f, 1};
    engine::Image* content =
        MakeImage(root->transform, "uis0", "panel", Place{{0, kContentCentreY}, {1020, kContentHeight}});
    panel->uis.emplace_back(RectOf(content->gameObject));
    engine::Transform* area = content->transform;
    MakeImage(area, "titleRibbon", "ribbon", Place{{0, -20}, {640, 130}, {0.5f, 1}});
    Label(area, "titleText", "商店", Place{{0, -16}, {600, 120}, {0.5f, 1}}, 60, Palette::White);

    BuildOffer(panel, area, {"goldOffer", "额外金币", "coin", -245}, ShopPanel::kGoldVideoId);
    BuildOffer(panel, area, {"grenadeOffer", "额外手雷", "grenade", 245}, ShopPanel::kGrenadeVideoId);

    // The offer cards start 165 below the top and are 540 high, so they end at 705; the packs
    // begin 20 below that.
    engine::GameObject* packs = Node(area, "packs", Place{{0, -725}, {1000, 680}, {0.5f, 1}, {0.5f, 1}});
    for (int k = 0; k < kPackCount; ++k) BuildPack(panel, packs->transform, k);
    return root;
}

}  // namespace content::screens
