// The main menu's header.
#include "game/ui/HeadInfor.h"

#include <cmath>

#include "engine/core/WorldFwd.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"

// Keeps the main menu's header in step with the saved data: BeginUIInforRead recomputes the fight
// power and writes the three counters, at start and again on headInforRead. Collect messages make
// an icon pulse through Pulse, and the shop messages set canOpenShop, which decides whether
// ShopOpen passes a click on to the menu.
void HeadInfor::Start() {
    bus_ = FrameWork::BusConnection(this);
    BeginUIInforRead();
}

void HeadInfor::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName t = message.m_type;
    if (t == FrameWork::msg::CollectCoin)
        Pulse(1, is_playgold);
    else if (t == FrameWork::msg::CollectHandBoom)
        Pulse(2, is_playdiamond);
    else if (t == FrameWork::msg::CollectFight)
        Pulse(0, is_playdiamond);
    else if (t == FrameWork::msg::headInforRead)
        BeginUIInforRead();
    else if (t == FrameWork::msg::shopNotOpen)
        canOpenShop = false;
    else if (t == FrameWork::msg::shopCanOpen)
        canOpenShop = true;
}

void HeadInfor::ShopOpen() {
    if (canOpenShop) FrameWork::cmessage_center::Post(FrameWork::msg::shopOpen);
}

const Partner& HeadInfor::PartnerReturn(int id, int lv) const {
    return GameDate::Instance().partners.PartnerReturn(id, lv);
}

// Hero level 3 with partner levels 2 and 0 gives 300 + 100 + 100 + 0 = 500.
int HeadInfor::FightPower(int maxHeroLv, int partnerZeroLv, int partnerOneLv) {
    return maxHeroLv * 100 + 100 + 50 * partnerZeroLv + 50 * partnerOneLv;
}

int HeadInfor::StoredPartnerLevel(int id) const {
    const engine::SettingsStore* store = engine::CurrentServices().settings;
    // Levels are stored under the partner's English name; the level 0 entry is read just for that
    // name. No store, no name or no key counts as level 0.
    const std::string& key = PartnerReturn(id, 0).partnerNameEng;
    if (!store || key.empty() || !store->HasKey(key)) return 0;
    return static_cast<int>(store->GetInt(key));
}

void HeadInfor::BeginUIInforRead() {
    Date& date = GameDate::Instance().date;
    // Also updates the shared record, so other readers of fightNum see the new value.
    date.fightNum = FightPower(date.maxHeroLv, StoredPartnerLevel(0), StoredPartnerLevel(1));
    Sys& sys = Sys::Instance();
    // Rounds to a whole number first, so the text has no decimals: 12.6 becomes 13.
    auto counter = [&](double value) { return sys.NumToString(std::to_string(std::llround(value))); };
    if (auto* text = fightNumText.get()) text->text = counter(date.fightNum);
    if (auto* text = goldNumText.get()) text->text = counter(date.goldNum);
    if (auto* text = airSupText.get()) text->text = counter(date.handboomNum);
}

void HeadInfor::Pulse(int icon, bool& guard) {
    engine::Transform* target = images[static_cast<size_t>(icon)].get();
    // A request during a running pulse is dropped, not queued.
    if (guard || !target) return;
    guard = true;
    // The callbacks run later, so they hold handles. guard refers to a field of this object, so
    // self is tested before it is written.
    engine::Ref<engine::Transform> held = target;
    engine::Ref<HeadInfor> self = this;
    engine::Tweens::Scale(target, kPulseScale, kPulseHalfSeconds).OnComplete([held, self, &guard] {
        engine::Transform* back = held.get();
        if (!back || !self) return;
        engine::Tweens::Scale(back, 1.0f, kPulseHalfSeconds).OnComplete([self, &guard] {
            if (self) guard = false;
        });
    });
}
