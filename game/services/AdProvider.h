// Our own stand-in for the outside advertising service. A rewarded video is an overlay
// ("UI/RewardedVideo") that counts down five seconds and can be closed early; watching it to
// the end raises onRewarded, closing it early raises only onRewardedVideoClosed. An
// interstitial is an overlay ("UI/Interstitial") the player closes. Like the real service it
// reports on the main thread; unlike it, the behaviour is chosen by the program (--ads):
// videos play, are never available, or reward at once without an overlay.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Event.h"

namespace engine {
class GameObject;
}

class AdProvider {
  public:
    enum class Mode { Available, None, Instant };

    static constexpr float kVideoSeconds = 5;
    static constexpr const char* kRewardedVideoTemplate = "UI/RewardedVideo";
    static constexpr const char* kInterstitialTemplate = "UI/Interstitial";
    static constexpr const char* kPlacementName = "DefaultRewardedVideo";
    static constexpr const char* kRewardName = "Virtual Item";

    static inline Mode mode = Mode::Available;
    // The phone service plays only where the device's app store is present; this stand-in
    // runs anywhere.
    static constexpr bool needsAppStore = false;

    // Raised when a video was watched to its end: placement name, reward name, amount.
    static engine::Event<std::string, std::string, int>& onRewarded();
    // Raised when a video overlay goes away, watched or not.
    static engine::Event<>& onRewardedVideoClosed();

    // Set up once by the advertising component with the application key.
    static void Init(const std::string& appKey);
    static bool initialised();

    static bool IsRewardedVideoAvailable();
    // Shows a video (nothing while one is already showing). False when it could not be shown.
    static bool ShowRewardedVideo();
    // The overlay reports its end through this (watched = ran its full time).
    static void FinishRewardedVideo(bool watched);

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    // Shows the interstitial over every scene until it is closed; false when none could be shown.
    static bool ShowInterstitial();
    // The interstitial overlay's close button.
    static void CloseInterstitial();

    // The overlay on screen, or null.
    static engine::GameObject* rewardedVideoShown();
    static engine::GameObject* interstitialShown();

    // Back to a fresh run (for a program or test that starts a new world).
    static void Reset();

  private:
    static engine::GameObject* ShowOverlay(const char* templatePath);
    static inline engine::Ref<engine::GameObject> video_;
    static inline engine::Ref<engine::GameObject> interstitial_;
    static inline bool initialised_ = false;
    static inline bool interstitialLoaded_ = false;
};
