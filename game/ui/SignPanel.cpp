// The sign-in calendar's rewards and its once-a-day rule.
#include "game/ui/SignPanel.h"

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/AdVideoPlay.h"
#include "game/ui/BeginUI.h"
#include "game/ui/MenuHelpers.h"

namespace {

// Pays out the sign-in calendar, one day per claim. Each showing resets claimed_, shows the
// buttons and reads the number of claimed days from the settings store. The normal button claims
// directly, while the double button starts a video whose bus message makes the claim with num 2.
// Both ways end in ButtonClick, which pays through PayDay, then stores the count and the time that
// IsOfferDue checks before the next showing.
enum class Prize { Gold, Grenades };
// One day's prize; PayDay multiplies the amount by the claim's num.
struct DayReward {
    Prize prize;
    int amount;  // for a normal claim; a double claim pays twice as much
};
// Days 1 to 6; day 7 is the grand prize.
constexpr DayReward kDayRewards[] = {
    {Prize::Gold, 100},    {Prize::Grenades, 10}, {Prize::Gold, 1000},
    {Prize::Grenades, 10}, {Prize::Gold, 3000},   {Prize::Gold, 4000},
};

}  // namespace

bool SignPanel::IsOfferDue() {
    engine::SettingsStore* store = GameDate::Store();
    if (!store) return false;
    // Stays empty when no count was ever stored, which keeps a first-time player apart from a
    // stored number.
    std::optional<int64_t> signNum;
    if (store->HasKey(KeepString::signNumStr)) signNum = store->GetInt(KeepString::signNumStr);
    return BeginUI::ShouldOfferSignIn(GameDate::Instance().date.newHandTeacherNum, signNum,
                                      store->GetString(KeepString::signTimeStr), Sys::Now());
}

// Both buttons are switched on before InforLoad, because InforLoad hides the double button again
// when the grand prize is next.
void SignPanel::OnEnable() {
    claimed_ = false;
    if (engine::GameObject* button = commonButton.get()) button->SetActive(true);
    if (engine::GameObject* button = doubleButton.get()) button->SetActive(true);
    InforLoad();
}

void SignPanel::Start() {
    menu::ReportUi("SignUI");
    bus_ = FrameWork::BusConnection(this);
}

void SignPanel::message(const FrameWork::s_message& message) {
    // Only the showing that asked for the video is paid, and only once.
    if (message.m_type == FrameWork::msg::SignAD && isActiveAndEnabled() && !claimed_) ButtonClick(2);
}

void SignPanel::InforLoad() {
    if (engine::SettingsStore* store = GameDate::Store(); store && store->HasKey(KeepString::signNumStr))
        signNum = static_cast<int>(store->GetInt(KeepString::signNumStr));
    // Covers the days already claimed: with signNum 3, masks 0, 1 and 2 are shown.
    for (size_t i = 0; i < masks.size(); ++i)
        if (engine::GameObject* mask = masks[i].get()) mask->SetActive(static_cast<int>(i) < signNum);
    // The grand prize is not doubled.
    if (signNum == kDays - 1)
        if (engine::GameObject* button = doubleButton.get()) button->SetActive(false);
    engine::Log::Info("sign-in: {} days claimed", signNum);
}

// Nothing is claimed here; the double claim waits for the SignAD message.
void SignPanel::AdButton() {
    AudioManager::ClickSound();
    if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
        ads->adNum = AdPlacement::Sign;
        ads->PlayAdVideo();
    }
}

void SignPanel::ButtonClick(int num) {
    if (engine::GameObject* button = commonButton.get()) button->SetActive(false);
    if (engine::GameObject* button = doubleButton.get()) button->SetActive(false);
    AudioManager::ClickSound();
    // The calendar is over after seven claims; nothing more is paid or counted.
    if (claimed_ || signNum >= kDays) {
        gameObject->SetActive(false);
        return;
    }
    // Set before paying, so a second call during the same showing only closes the panel.
    claimed_ = true;
    auto batch = GameDate::BeginBatch();  // the day's reward, the count and the moment are one save
    // signNum still holds the old count here, so it is raised only after the payment: with 2 days
    // claimed, day 3 is paid.
    PayDay(signNum + 1, num);
    ++signNum;
    if (engine::SettingsStore* store = GameDate::Store()) {
        store->SetInt(KeepString::signNumStr, signNum);
        store->SetString(KeepString::signTimeStr, Sys::Instance().GetHttpData());
    }
    gameObject->SetActive(false);
}

// Pays one day and posts its effect from the normal button's position, or the panel's own when
// there is no such button. Day 7 ignores num. If its prize was already recorded nothing is paid,
// yet ButtonClick still counts the claim, and that ends the calendar.
void SignPanel::PayDay(int day, int num) {
    GameDate& data = GameDate::Instance();
    const glm::vec3 from = commonButton ? commonButton->transform->position() : transform->position();
    if (day == kDays) {
        engine::SettingsStore* store = GameDate::Store();
        // Paid once per install: a save that already records the prize gets nothing twice.
        if (store && store->HasKey(kGrandPrizeKey)) return;
        data.DateNumChange(0, 0, kGrandPrizeGold);
        menu::ReportProp("Item_0", "1", kGrandPrizeGold, "System");
        data.DateNumChange(3, kGrandPrizeGrenades, 0);
        menu::ReportProp("Item_2", "1", kGrandPrizeGrenades, "System");
        if (store) store->SetInt(kGrandPrizeKey, 1);
        menu::PostAt(FrameWork::msg::CoinFlyEffectBig, from);
        menu::PostAt(FrameWork::msg::HandboomEffect, from);
        return;
    }
    // Day 7 has returned above, so day must be 1 to 6 here. A double claim on day 3 reads entry 2
    // and pays 1000 * 2 = 2000 gold.
    const DayReward& reward = kDayRewards[day - 1];
    const int amount = reward.amount * num;
    if (reward.prize == Prize::Gold) {
        data.DateNumChange(0, 0, amount);
        menu::ReportProp("Item_0", "1", amount, "System");
        // A double gold claim gets the bigger coin effect; grenades use the same message for both
        // kinds of claim.
        menu::PostAt(num == 2 ? FrameWork::msg::CoinFlyEffectBig : FrameWork::msg::CoinFlyEffect, from);
    } else {
        data.DateNumChange(3, amount, 0);
        menu::ReportProp("Item_2", "1", amount, "System");
        menu::PostAt(FrameWork::msg::HandboomEffect, from);
    }
}
