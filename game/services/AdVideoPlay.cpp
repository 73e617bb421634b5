// Rewarded-video placements, the advertising switch and interstitial spacing.
#include "game/services/AdVideoPlay.h"

#include <cctype>

#include "engine/assets/AssetSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/services/AdProvider.h"
#include "game/services/GetPhoneInfoManager.h"
#include "game/services/Net_http.h"
#include "game/services/SdkSettings.h"
#include "game/services/SdkStartup.h"

namespace {

// FindPlacement looks a row up by its placement number, which keeps a reward's message and its
// reported position together.
struct PlacementInfo {
    int placement;
    FrameWork::MessageName rewardMessage;
    const char* position;  // reported with the advertisement; the game-over screen adds the stage
};

// AdPlacement::None has no row, which is how PlaySuccess recognises that nothing is pending.
// Positions may repeat (UpThreeLv and FlyGift both report "StrengthUI"), so only the placement
// number can serve as the key.
constexpr PlacementInfo kPlacements[] = {
    {AdPlacement::Shop, FrameWork::msg::adSuccessPlay, "shopUI"},
    {AdPlacement::Friend, FrameWork::msg::FriendUIAD, "FriendUI"},
    {AdPlacement::GameOver, FrameWork::msg::GameOverUIAD, "FS_"},
    {AdPlacement::Sign, FrameWork::msg::SignAD, "SignUI"},
    {AdPlacement::UpThreeLv, FrameWork::msg::UpThreeLvAD, "StrengthUI"},
    {AdPlacement::FlyGift, FrameWork::msg::FlyGiftGive, "StrengthUI"},
    {AdPlacement::NeedMore, FrameWork::msg::GiveMoreThing, "shopUI"},
};

// The result points into the constant table and stays valid for the whole run; it is null for None
// and for an unknown number.
const PlacementInfo* FindPlacement(int placement) {
    for (const PlacementInfo& info : kPlacements)
        if (info.placement == placement) return &info;
    return nullptr;
}

}  // namespace

AdVideoPlay* AdVideoPlay::Instance() {
    if (AdVideoPlay* live = instance_.get()) return live;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    // The comma expression stores the found component in instance_ and then returns it, so the
    // next call ends at the first test.
    if (auto* found = world->FindObjectOfType<AdVideoPlay>(true)) return instance_ = found, found;
    // The start-up scene normally holds it; a screen reached another way still gets one.
    StartOutsideServices(*world);
    // Inside a scene's construction the new component is not awake yet.
    if (!instance_) instance_ = world->FindObjectOfType<AdVideoPlay>(true);
    return instance_.get();
}

void AdVideoPlay::ResetInstance() {
    instance_.reset();
}

void AdVideoPlay::Awake() {
    // A second component stops here: it is not made persistent and keeps the default switches,
    // while the first stays the one that screens reach.
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject);
    // Read here rather than at the first frame, so a request made the moment the component
    // is created already sees the switch.
    isGoogle = !AdProvider::needsAppStore || GetPhoneInfoManager::GetIsGoogleLoad();
    ReadAdSwitch();
}

void AdVideoPlay::ReadAdSwitch() {
    engine::AssetSource* assets = engine::CurrentServices().assets;
    // Having no asset source is handled like a missing file, as both give an empty optional.
    std::optional<std::string> text = assets ? assets->ReadText(SdkSettings::adSwitchFile) : std::nullopt;
    // A missing file, or one without a digit in third place, leaves advertising on.
    if (!text || text->size() < 3 || !std::isdigit(static_cast<unsigned char>((*text)[2]))) {
        engine::Log::Info("advertising: no switch in {}, advertising stays on", SdkSettings::adSwitchFile);
        return;
    }
    // Only the character at index 2 counts: "xx0" switches advertising off, while "xx1" or "xx7"
    // leaves it on.
    adOpen = (*text)[2] != '0';
    engine::Log::Info("advertising is {}", adOpen ? "on" : "off");
}

void AdVideoPlay::Update() {
    // The count starts at 120, so the first step of game time already takes it past the limit and
    // the first interstitial need not wait two minutes.
    adInsTime += static_cast<float>(engine::Time::deltaTime());
}

void AdVideoPlay::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the live instance.
    if (instance_.get() == this) instance_.reset();
}

void AdVideoPlay::PlayAdVideo() {
    if (!adOpen) {
        // The payment happens inside this call, so adNum is already back to None when PlayAdVideo
        // returns.
        PlaySuccess();
        return;
    }
    // ShowRewardedVideo stands last because it has an effect and may run only once the other tests
    // pass. On success adNum stays set, since PlaySuccess needs it to know whom to pay.
    if (AdProvider::IsRewardedVideoAvailable() && isGoogle && AdProvider::ShowRewardedVideo()) return;
    Sys::Instance().showInforStr = StrUtil::GetText("请稍等！");
    FrameWork::cmessage_center::Post(FrameWork::msg::InforShow);
}

void AdVideoPlay::PlaySuccess() {
    const PlacementInfo* info = FindPlacement(adNum);
    if (!info) return;
    const int placement = adNum;
    // Cleared before posting, so a second call finds no row and pays nothing, and a placement
    // requested while the message is handled is not wiped. The copy above keeps the number for the
    // report.
    adNum = AdPlacement::None;
    FrameWork::cmessage_center::Post(info->rewardMessage);
    if (Net_http* telemetry = Net_http::instance())
        telemetry->SetInfo(Http_OP::AD, telemetry->SetAD("Reword_video", ReportPosition(placement)), 30);
}

void AdVideoPlay::PlayInsAdVideo() {
    if (!adOpen || !AdProvider::IsInterstitialReady() || adInsTime <= kInterstitialSpacing || !isGoogle)
        return;
    // Only an interstitial the player saw is reported and restarts the spacing.
    if (!AdProvider::ShowInterstitial()) return;
    engine::Log::Info("advertising: interstitial after {:.0f} s", adInsTime);
    if (Net_http* telemetry = Net_http::instance())
        telemetry->SetInfo(Http_OP::AD, telemetry->SetAD("Full", "F"), 30);
    adInsTime = 0;
}

void AdVideoPlay::LoadInterstitial() {
    if (adOpen) AdProvider::LoadInterstitial();
}

std::string AdVideoPlay::ReportPosition(int placement) {
    const PlacementInfo* info = FindPlacement(placement);
    if (!info) return "";
    // With nowLv at 12 the game-over screen reports "FS_12"; the other placements report their
    // table text unchanged.
    if (placement == AdPlacement::GameOver)
        return info->position + std::to_string(GameDate::Instance().date.nowLv);
    return info->position;
}
