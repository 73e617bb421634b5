// The shop's video offers, their cool-downs and daily limits, and the gold packs.
#include "game/ui/ShopPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/data/VideoRewards.h"
#include "game/services/AdVideoPlay.h"
#include "game/ui/MenuHelpers.h"

namespace {
// Runs the shop's two rewarded-video offers and its gold packs from display to payout. Showing the
// panel loads each offer's daily count and last video time from the settings store, and these
// decide whether its button is shown or a countdown runs. A video request notes the offer in
// shopId and starts the ad. When the bus reports the ad as watched, ShopBuySuccess pays for
// whatever shopId holds, stores the new count and time, and reloads both offers. shopId is the
// link between request and reward, so it has to be set before the ad starts.
constexpr float kRaysDegreesPerSecond = 20;
}

void ShopPanel::OnEnable() {
    InforLoad();
    GoldItemGive();
    menu::ReportUi("shopUI");
}

void ShopPanel::Start() {
    for (auto& ui : uis)
        if (engine::RectTransform* rect = ui.get()) Sys::Instance().HeighChange(rect);
    bus_ = FrameWork::BusConnection(this);
}

// The first ray image turns one way and the others the opposite way. Scaling by the frame time
// keeps the speed the same at any frame rate: a frame of 0.05 s turns them by 1 degree.
void ShopPanel::Update() {
    const float turn = kRaysDegreesPerSecond * static_cast<float>(engine::Time::deltaTime());
    for (size_t i = 0; i < roundBgs.size(); ++i)
        if (engine::Transform* rays = roundBgs[i].get()) rays->Rotate({0, 0, i == 0 ? turn : -turn});
}

// The message is read for its type alone; which offer it pays for comes from shopId.
void ShopPanel::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::adSuccessPlay) ShopBuySuccess(shopId);
}

void ShopPanel::InforLoad() {
    shops = GameDate::Instance().shops;
    LoadOffer(offers_[0], adOneText, adOneButton.get(), adOneNumKeepStr, adOneTimeKeepStr);
    LoadOffer(offers_[1], adTwoText, adTwoButton.get(), adTwoNumKeepStr, adTwoTimeKeepStr);
    const GameDate& data = GameDate::Instance();
    // ShopBuySuccess pays this stored number, so the reward matches the amount written on the
    // offer.
    addGoldNum = VideoRewards::GoldFor(data.stages, data.date.nowLv);
    SetText(adOneText, 2, "X" + Sys::Instance().NumToString(std::to_string(addGoldNum)));
}

// Works out one offer's state from the store and fills numKey and timeKey, through which PayVideo
// later writes. Without a shop row or a store it returns early and leaves the offer as it was.
void ShopPanel::LoadOffer(Offer& offer, std::vector<engine::Ref<engine::Text>>& texts,
                          engine::GameObject* button, std::string& numKey, std::string& timeKey) {
    const Shop* row = shops.Row(offer.row);
    engine::SettingsStore* store = GameDate::Store();
    if (!row || !store) return;
    const std::string id = std::to_string(row->id);
    // The count's key holds the date, so a new day finds no entry and starts at 0. The time's key
    // has no date, so a cool-down carries on past midnight.
    numKey = Sys::Instance().GetTodayText() + KeepString::shopStr + id;
    timeKey = KeepString::shopStr + id;
    if (!store->HasKey(numKey)) store->SetInt(numKey, 0);
    const int taken = static_cast<int>(store->GetInt(numKey));
    const int limit = row->purchaseLimit;
    SetText(texts, 0, fmt::format("{} {}/{}", StrUtil::GetText("剩余次数:"), limit - taken, limit));

    // An unreadable stored time counts as long ago: the offer is not held back by it.
    double since = kCoolDownSeconds;
    if (store->HasKey(timeKey))
        since = menu::SecondsSince(store->GetString(timeKey)).value_or(kCoolDownSeconds);

    // A countdown from an earlier load is stopped first, otherwise two routines would write to the
    // same text.
    StopRoutine(offer.countdown);
    offer.countdown = {};
    if (since >= kCoolDownSeconds && taken < limit) {
        offer.state = OfferState::Available;
        SetText(texts, 1, StrUtil::GetText("可获取"));
        if (button) button->SetActive(true);
    } else if (taken >= limit) {
        // Decided ahead of the cool-down, so an offer at its limit shows no countdown even right
        // after its last video.
        offer.state = OfferState::Exhausted;
        SetText(texts, 1, StrUtil::GetText("无剩余次数"));
        if (button) button->SetActive(false);
    } else {
        offer.state = OfferState::CoolingDown;
        if (button) button->SetActive(false);
        // A clock set back since the video makes the wait longer, never shorter.
        const int left = kCoolDownSeconds - static_cast<int>(since);
        // The elapsed time is cut to whole seconds: 12.7 s gone leaves 300 - 12 = 288. A hidden
        // panel starts no routine; OnEnable loads the offers again when it is shown.
        if (gameObject->activeInHierarchy()) offer.countdown = StartRoutine(Countdown(offer.row, left));
    }
}

// Counts down before it writes, so a wait of 300 s first shows 04:59 and ends on 00:00, after
// which the button returns. offerIndex is passed in from offer.row but also indexes offers_, so
// the video rows and the array positions have to agree.
engine::Routine ShopPanel::Countdown(int offerIndex, int seconds) {
    auto& texts = offerIndex == 0 ? adOneText : adTwoText;
    while (seconds > 0) {
        co_await engine::Wait(1);
        --seconds;
        SetText(texts, 1, fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
    }
    Offer& offer = offers_[offerIndex];
    offer.state = OfferState::Available;
    // This routine is about to end, so its handle is dropped and a later LoadOffer has nothing to
    // stop.
    offer.countdown = {};
    SetText(texts, 1, StrUtil::GetText(offerIndex == 0 ? "可获取" : "点击观看"));
    if (engine::GameObject* button = (offerIndex == 0 ? adOneButton : adTwoButton).get())
        button->SetActive(true);
}

void ShopPanel::GoldItemGive() {
    for (size_t k = 0; k < goldBuyItems.size(); ++k) {
        engine::GameObject* item = goldBuyItems[k].get();
        // An item without a shop row keeps the texts it was laid out with.
        const Shop* row = GameDate::Instance().shops.Row(static_cast<int>(k) + Shops::firstPackRow);
        if (!item || !row) continue;
        if (engine::Transform* num = item->transform->Find("itemNumText"))
            if (auto* text = num->gameObject->GetComponent<engine::Text>())
                text->text = Sys::Instance().NumToString(std::to_string(row->num));
        if (engine::Transform* price = item->transform->Find("itemPriceText"))
            if (auto* text = price->gameObject->GetComponent<engine::Text>())
                text->text = fmt::format("${}", row->price);
    }
}

void ShopPanel::ShopBuyRequest(int id) {
    AudioManager::ClickSound();
    if (id == kGoldVideoId || id == kGrenadeVideoId) {
        // Ids count from 1 and offers_ from 0, so the gold video with id 1 is offers_[0].
        const bool available = offers_[id - 1].state == OfferState::Available;
        if (!available) {
            if (id == kGoldVideoId) shopId = id;
            return;
        }
        shopId = id;
        if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
            ads->adNum = AdPlacement::Shop;
            ads->PlayAdVideo();
        }
        return;
    }
    // A pack: the store's dialog takes the purchase from here and pays through ShopBuySuccess.
    if (id >= kFirstPackId) shopId = id;
}

void ShopPanel::ShopBuySuccess(int id) {
    GameDate& data = GameDate::Instance();
    // A reward, its daily count and its time are one save, so a video is never paid twice.
    auto batch = GameDate::BeginBatch();
    // A reward reaching a panel that has not been shown yet still needs today's keys.
    if (adOneNumKeepStr.empty() || adTwoNumKeepStr.empty()) InforLoad();
    if (id == kGrenadeVideoId) {
        const Shop* row = data.shops.Row(Shops::grenadeVideoRow);
        if (!row) return;
        const int grenades = 3 * row->num;
        // Grenades are booked through the first two arguments, gold through the third.
        data.DateNumChange(3, grenades, 0);
        menu::ReportProp("Item_2", "1", grenades, "Video");
        PayVideo(offers_[1], adTwoText, adTwoButton.get(), adTwoNumKeepStr, adTwoTimeKeepStr);
        menu::PostAt(FrameWork::msg::HandboomEffect, PositionOf(adTwoText, 1));
    } else if (id == kGoldVideoId) {
        // Paid before PayVideo, because the reload in there works out addGoldNum afresh.
        data.DateNumChange(0, 0, addGoldNum);
        menu::ReportProp("Item_0", "1", addGoldNum, "Video");
        PayVideo(offers_[0], adOneText, adOneButton.get(), adOneNumKeepStr, adOneTimeKeepStr);
        menu::PostAt(FrameWork::msg::CoinFlyEffect, PositionOf(adOneText, 1));
    } else if (id >= kFirstPackId) {
        // An id is one above its shop row: the first pack, id 3, reads row 2 and sends its coins
        // from goldBuyItems[0].
        const Shop* row = data.shops.Row(id - 1);
        if (!row) return;
        data.DateNumChange(0, 0, row->num);
        menu::ReportProp("Item_0", "1", row->num, "IAP");
        const size_t pack = static_cast<size_t>(id - kFirstPackId);
        engine::GameObject* item = pack < goldBuyItems.size() ? goldBuyItems[pack].get() : nullptr;
        menu::PostAt(FrameWork::msg::CoinFlyEffect,
                     item ? item->transform->position() : gameObject->transform->position());
    }
}

// Records a watched video. numKey and timeKey refer to the members that InforLoad rewrites, so
// both writes come before the reload, which then finds the new time and starts the full cool-down.
void ShopPanel::PayVideo(Offer& offer, const std::vector<engine::Ref<engine::Text>>& texts,
                         engine::GameObject* button, const std::string& numKey, const std::string& timeKey) {
    if (engine::SettingsStore* store = GameDate::Store()) {
        if (!numKey.empty()) store->SetInt(numKey, store->GetInt(numKey) + 1);
        if (!timeKey.empty()) store->SetString(timeKey, Sys::Instance().GetHttpData());
    }
    // InforLoad normally replaces this at once with the state read from the store; it stays only
    // when LoadOffer returns early.
    offer.state = OfferState::CoolingDown;
    SetText(texts, 1, "00:00");
    if (button) button->SetActive(false);
    InforLoad();
}

void ShopPanel::SetText(const std::vector<engine::Ref<engine::Text>>& texts, size_t index,
                        const std::string& value) {
    if (index < texts.size())
        if (engine::Text* text = texts[index].get()) text->text = value;
}

// Falls back to the world origin when the text is missing, so the effect message can still be
// posted.
glm::vec3 ShopPanel::PositionOf(const std::vector<engine::Ref<engine::Text>>& texts, size_t index) {
    if (index < texts.size())
        if (engine::Text* text = texts[index].get()) return text->transform->position();
    return glm::vec3(0.0f);
}
