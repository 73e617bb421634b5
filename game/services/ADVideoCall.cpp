// The advertising service's start-up and its video events.
#include "game/services/ADVideoCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/SdkSettings.h"

engine::Ref<ADVideoCall> ADVideoCall::Instance;

void ADVideoCall::Awake() {
    android_key = SdkSettings::adAppKey;
    // A second component would initialise and subscribe twice, paying every reward twice.
    if (Instance) return;
    Instance = this;
    engine::DontDestroyOnLoad(gameObject);
    // Listening from creation on: a screen may ask for a video in the very frame the
    // services are created, and its reward must not find nobody listening.
    if (!inited) {
        AdProvider::Init(android_key);
        inited = true;
    }
    Subscribe();
}

void ADVideoCall::Subscribe() {
    if (rewardedListener_) return;
    rewardedListener_ = AdProvider::onRewarded().AddListener(
        [this](const std::string& placement, const std::string& reward, int amount) {
            engine::Log::Info("advertising: rewarded {} x{} at {}", reward, amount, placement);
            BuySuccess();
        });
    closedListener_ = AdProvider::onRewardedVideoClosed().AddListener(
        [] { engine::Log::Info("advertising: video closed"); });
}

void ADVideoCall::BuySuccess() {
    if (AdVideoPlay* play = AdVideoPlay::Instance()) play->PlaySuccess();
}

void ADVideoCall::OnDestroy() {
    if (rewardedListener_) AdProvider::onRewarded().RemoveListener(rewardedListener_);
    if (closedListener_) AdProvider::onRewardedVideoClosed().RemoveListener(closedListener_);
    rewardedListener_ = closedListener_ = 0;
    if (Instance.get() == this) Instance.reset();
}
