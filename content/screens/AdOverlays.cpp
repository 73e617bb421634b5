// The stand-in advertising service's overlays: a rewarded video with its countdown and close
// button, and an interstitial. They draw over every screen.
#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/BackKeyTarget.h"
#include "game/services/AdProvider.h"
#include "game/services/RewardedVideoOverlay.h"

namespace content::screens {

using namespace content::ui;

namespace {
// Builds two full-screen overlay trees under the parent passed in and returns each root to the
// caller. Both use the same drawing order, then lay a nearly opaque shade, the shared advert
// picture and a badge, and end with a close button that the back key presses too. The rewarded
// overlay puts a RewardedVideoOverlay component on its root and hands it the duration, countdown
// text and progress fill. The interstitial has no such component and closes through AdProvider.
constexpr int kOverlayOrder = 500;

// The "advertised game": a bright card that reads as someone else's trailer.
void AdvertArt(engine::Transform* parent, const std::string& headline) {
    MakeImage(parent, "adArt", "white", Place{{0, 120}, {900, 1100}}, Palette::Sky);
    MakeImage(parent, "adGlow", "glow", Place{{0, 260}, {700, 700}}, glm::vec4(1, 1, 1, 0.7f));
    MakeImage(parent, "adHero", "Heros/hero12", Place{{0, 260}, {420, 420}});
    Label(parent, "adHeadline", headline, Place{{0, -200}, {860, 140}}, 64, Palette::White);
    Label(parent, "adTagline", "合成英雄，守住擂台，免费畅玩！", Place{{0, -320}, {860, 90}}, 40,
          Palette::Ink);
}
}  // namespace

engine::GameObject* BuildRewardedVideo(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "RewardedVideo", kOverlayOrder);
    Fill(root->transform, "shade")->AddComponent<engine::Image>()->color = {0.02f, 0.02f, 0.05f, 0.94f};
    auto* overlay = root->AddComponent<RewardedVideoOverlay>();
    overlay->duration = AdProvider::kVideoSeconds;
    AdvertArt(root->transform, "烈焰擂台传奇");
    Label(root->transform, "adBadge", "激励视频", Place{{0, -70}, {600, 80}, {0.5f, 1}}, 40, Palette::White);
    MakeImage(root->transform, "countdownBadge", "mask_circle", Place{{-90, -90}, {130, 130}, {1, 1}},
              Palette::Orange);
    overlay->countdownText =
        Label(root->transform, "countdownText", "5", Place{{-90, -86}, {130, 130}, {1, 1}}, 64,
              Palette::White, engine::TextAnchor::MiddleCenter, false);
    MakeImage(root->transform, "progressBg", "progress_bg", Place{{0, 160}, {900, 36}, {0.5f, 0}});
    engine::Image* fill = MakeImage(root->transform, "progressFill", "progress_fill",
                                    Place{{0, 160}, {900, 36}, {0.5f, 0}}, Palette::Gold);
    // A filled image shows only the part given by fillAmount, so 0 starts the bar empty and 0.5
    // would show 450 of its 900 units.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    overlay->progressFill = fill;
    Label(root->transform, "rewardHint", "看完视频即可获得奖励", Place{{0, 240}, {900, 70}, {0.5f, 0}}, 36,
          Palette::White);
    // Anchored to the top left corner, because the countdown badge takes the top right one.
    engine::Button* close = MakeButton(root->transform, "RewardedVideoClose", "",
                                       Place{{90, -90}, {110, 110}, {0, 1}}, "button_close");
    // The listener keeps a checked reference instead of the raw pointer, so a click that comes
    // after the overlay is destroyed does nothing.
    close->onClick.AddListener([ref = engine::Ref<RewardedVideoOverlay>(overlay)] {
        if (RewardedVideoOverlay* video = ref.get()) video->Close();
    });
    BackKeyTarget::PressOnBack(root, close);
    return root;
}

engine::GameObject* BuildInterstitial(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "Interstitial", kOverlayOrder);
    Fill(root->transform, "shade")->AddComponent<engine::Image>()->color = {0.02f, 0.02f, 0.05f, 0.94f};
    AdvertArt(root->transform, "僵尸擂台锦标赛");
    Label(root->transform, "adBadge", "广告", Place{{0, -70}, {600, 80}, {0.5f, 1}}, 40, Palette::White);
    // With no countdown here, the close button can take the top right corner.
    engine::Button* close = MakeButton(root->transform, "InterstitialClose", "",
                                       Place{{-90, -90}, {110, 110}, {1, 1}}, "button_close");
    // Nothing is captured, since the static call needs no pointer to this overlay.
    close->onClick.AddListener([] { AdProvider::CloseInterstitial(); });
    BackKeyTarget::PressOnBack(root, close);
    return root;
}

}  // namespace content::screens
