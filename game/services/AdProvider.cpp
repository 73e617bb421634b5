// The stand-in advertising service.
#include "game/services/AdProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"

// Simulates rewarded videos and interstitials with overlay objects and reports video results
// through two process-wide events. `mode` decides whether a request is refused, completed on the
// spot or shown as an overlay that stays until FinishRewardedVideo or CloseInterstitial is called.
// An interstitial has to be loaded before each showing, while a video needs no loading.
engine::Event<std::string, std::string, int>& AdProvider::onRewarded() {
    static engine::Event<std::string, std::string, int> event;
    return event;
}

engine::Event<>& AdProvider::onRewardedVideoClosed() {
    static engine::Event<> event;
    return event;
}

void AdProvider::Init(const std::string& appKey) {
    engine::Log::Info("advertising: initialised with application key of {} characters", appKey.size());
    initialised_ = true;
}

bool AdProvider::initialised() {
    return initialised_;
}

bool AdProvider::IsRewardedVideoAvailable() {
    return mode != Mode::None;
}

bool AdProvider::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) return false;
    if (video_) return false;  // one video at a time, as a real service plays them
    if (mode == Mode::Instant) {
        // Listeners run inside this call, so the reward has already been reported when the caller
        // receives true.
        FinishRewardedVideo(true);
        return true;
    }
    engine::GameObject* overlay = ShowOverlay(kRewardedVideoTemplate);
    if (!overlay) return false;
    video_ = overlay;
    return true;
}

// Works without an overlay too, which Instant mode relies on.
void AdProvider::FinishRewardedVideo(bool watched) {
    if (engine::GameObject* overlay = video_.get()) engine::Destroy(overlay);
    // Cleared before the events go out, so a listener that requests another video is not turned
    // away as if one were still playing.
    video_.reset();
    engine::Log::Info("advertising: rewarded video {}", watched ? "watched" : "closed early");
    // The reward comes before the close, as the real service reports them.
    if (watched) onRewarded().Invoke(kPlacementName, kRewardName, 1);
    onRewardedVideoClosed().Invoke();
}

void AdProvider::LoadInterstitial() {
    // In None mode this also clears an earlier load.
    interstitialLoaded_ = mode != Mode::None;
}

bool AdProvider::IsInterstitialReady() {
    return interstitialLoaded_ && mode != Mode::None && !interstitial_;
}

bool AdProvider::ShowInterstitial() {
    if (!IsInterstitialReady()) return false;
    interstitialLoaded_ = false;
    // Instant runs see it come and go in the same moment.
    if (mode == Mode::Instant) return true;
    engine::GameObject* overlay = ShowOverlay(kInterstitialTemplate);
    if (!overlay) return false;
    // Interstitials come on the way out of a screen: the overlay stays over the next scene
    // until the player closes it.
    engine::DontDestroyOnLoad(overlay);
    interstitial_ = overlay;
    return true;
}

void AdProvider::CloseInterstitial() {
    if (engine::GameObject* overlay = interstitial_.get()) engine::Destroy(overlay);
    interstitial_.reset();
}

engine::GameObject* AdProvider::rewardedVideoShown() {
    return video_.get();
}

engine::GameObject* AdProvider::interstitialShown() {
    return interstitial_.get();
}

// Forgets the overlays without destroying them and leaves `mode` as it is. Listeners are dropped,
// so they have to be added again afterwards.
void AdProvider::Reset() {
    video_.reset();
    interstitial_.reset();
    initialised_ = false;
    interstitialLoaded_ = false;
    onRewarded().RemoveAllListeners();
    onRewardedVideoClosed().RemoveAllListeners();
}

engine::GameObject* AdProvider::ShowOverlay(const char* templatePath) {
    // A missing template yields nullptr, which both Show methods turn into false without recording
    // anything as shown.
    if (!engine::HasTemplate(templatePath)) {
        engine::Log::Warn("advertising: no overlay {} to show", templatePath);
        return nullptr;
    }
    return engine::Instantiate(templatePath);
}
