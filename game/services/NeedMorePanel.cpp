// The offer panel for missing gold or grenades.
#include "game/services/NeedMorePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/data/VideoRewards.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"

namespace {

// The values of Sys::needMoreType that this panel handles; with any other, opening changes nothing
// and Get grants nothing.
constexpr int kGoldOffer = 1;
constexpr int kGrenadeOffer = 2;

// Today's video-count key of a shop row, shared with the shop's video items.
std::string TodayKey(int shopRow) {
    const Shop* row = GameDate::Instance().shops.Row(shopRow);
    // The day is part of the key, so a new day starts from a count of 0 with no reset. A row that
    // cannot be found falls back to its index plus one.
    return Sys::Instance().GetTodayText() + KeepString::shopStr + std::to_string(row ? row->id : shopRow + 1);
}

int StoredCount(const std::string& key) {
    engine::SettingsStore* store = GameDate::Store();
    return store ? static_cast<int>(store->GetInt(key, 0)) : 0;
}

std::string RemainingLine(const std::string& pattern, int taken) {
    std::string line = StrUtil::GetText(pattern);
    const auto at = line.find('@');
    // With 2 videos taken the '@' becomes "3". It is replaced after translation, so a translated
    // text must keep the '@'; one without it is shown as it is.
    if (at != std::string::npos) line.replace(at, 1, std::to_string(NeedMorePanel::kDailyOffers - taken));
    return line;
}

}  // namespace

void NeedMorePanel::OnEnable() {
    const int type = Sys::Instance().needMoreType;
    if (type == kGoldOffer)
        ShowGoldOffer();
    else if (type == kGrenadeOffer)
        ShowGrenadeOffer();
}

void NeedMorePanel::ShowGoldOffer() {
    // The key and count read here are the ones Get writes back, so an offer opened before midnight
    // and paid after it still counts for the day it was opened.
    adOneNumKeepStr = TodayKey(Shops::goldVideoRow);
    adOneNum = StoredCount(adOneNumKeepStr);
    const GameDate& data = GameDate::Instance();
    // Kept in a field so that Get grants the very amount shown.
    getGoldNum = VideoRewards::GoldFor(data.stages, data.date.nowLv);
    if (titleText) titleText->text = StrUtil::GetText("额外金币");
    if (showText) showText->text = RemainingLine("今日还可额外获得@次金币", adOneNum);
    if (getImage && !getSprites.empty()) getImage->sprite = getSprites[0];
    if (getNumText) getNumText->text = "X" + Sys::Instance().NumToString(std::to_string(getGoldNum));
}

void NeedMorePanel::ShowGrenadeOffer() {
    adTwoNumKeepStr = TodayKey(Shops::grenadeVideoRow);
    adTwoNum = StoredCount(adTwoNumKeepStr);
    if (titleText) titleText->text = StrUtil::GetText("额外手雷");
    if (showText) showText->text = RemainingLine("今日还可额外获得@次手雷", adTwoNum);
    if (getImage && getSprites.size() > 1) getImage->sprite = getSprites[1];
    if (getNumText) getNumText->text = "X" + std::to_string(kGrenadesGiven);
    // Routines stop with the panel, so a panel closed within 0.8 s never freezes anything.
    StartRoutine(FreezeBattle());
}

engine::Routine NeedMorePanel::FreezeBattle() {
    co_await engine::Wait(0.8);
    // The time scale is shared by the whole game, so closing a grenade offer must put it back to
    // 1, as Get and Cancel do. The gold offer never starts this routine.
    engine::Time::SetTimeScale(0);
}

void NeedMorePanel::Start() {
    bus_ = FrameWork::BusConnection(this);
}

void NeedMorePanel::Update() {
    // Game time: the ring stands still while the battle is frozen.
    if (roundBg) roundBg->Rotate({0, 0, 20.0f * static_cast<float>(engine::Time::deltaTime())});
}

void NeedMorePanel::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::GiveMoreThing) {
        // The bus connection is not ended when the panel closes, so the message can still come
        // while it is hidden; without this test a closed panel could pay out its last offer.
        if (gameObject->activeInHierarchy()) Get();
    }
}

void NeedMorePanel::GetRequest() {
    AudioManager::ClickSound();
    if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
        // The placement is set before the video is asked for. Nothing is granted here: the reward
        // waits for GiveMoreThing, which reaches Get through message.
        ads->adNum = AdPlacement::NeedMore;
        ads->PlayAdVideo();
    }
}

void NeedMorePanel::Get() {
    AudioManager::ClickSound();
    GameDate& data = GameDate::Instance();
    Net_http* net = Net_http::instance();
    const int type = Sys::Instance().needMoreType;
    FrameWork::MessageName effect;
    auto batch = GameDate::BeginBatch();  // the reward and the day's count are one save
    if (type == kGoldOffer) {
        data.DateNumChange(0, 0, getGoldNum);
        if (net)
            Net_http::Report(Http_OP::PROP, net->SetProp("Item_0", "1", std::to_string(getGoldNum), "Video"));
        adOneNum += 1;
        // Without a store the gold is still granted, but the count lives only in the field and the
        // next opening reads 0 again.
        if (engine::SettingsStore* store = GameDate::Store()) store->SetInt(adOneNumKeepStr, adOneNum);
        FrameWork::cmessage_center::Post(FrameWork::msg::friendPanelOpen);
        effect = FrameWork::msg::CoinFlyEffect;
    } else if (type == kGrenadeOffer) {
        data.DateNumChange(3, kGrenadesGiven, kGrenadesGiven);
        if (net)
            Net_http::Report(Http_OP::PROP,
                             net->SetProp("Item_2", "1", std::to_string(kGrenadesGiven), "Video"));
        adTwoNum += 1;
        if (engine::SettingsStore* store = GameDate::Store()) store->SetInt(adTwoNumKeepStr, adTwoNum);
        // Undoes FreezeBattle. The gold branch leaves the time scale alone.
        engine::Time::SetTimeScale(1);
        effect = FrameWork::msg::HandboomEffect;
    } else {
        // No known offer: the panel stays open, with no reward, count or effect.
        return;
    }
    FrameWork::s_message fly(effect);
    // The effect message carries the picture's position; without a picture it keeps the message's
    // default one.
    if (getImage) fly.m_pos = getImage->transform->position();
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(fly));
    gameObject->SetActive(false);
}

void NeedMorePanel::Cancel() {
    // Done for either offer; for gold, which froze nothing, it just sets normal speed.
    engine::Time::SetTimeScale(1);
    AudioManager::ClickSound();
    gameObject->SetActive(false);
}
