// The main menu's header: fighting power, gold and grenades, icons that pulse as flying
// icons arrive, and a button that opens the shop (closed during the menu tutorial).
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class Partner;

class HeadInfor : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kPulseHalfSeconds = 0.03f;

    engine::Ref<engine::Text> fightNumText;
    engine::Ref<engine::Text> goldNumText;
    engine::Ref<engine::Text> airSupText;
    // Icons: 0 fighting power, 1 gold, 2 grenades.
    std::array<engine::Ref<engine::Transform>, 3> images;
    bool is_playgold = false;
    bool is_playdiamond = false;  // one guard for the fighting-power and grenade icons
    bool canOpenShop = true;

    void Start() override;
    void message(const FrameWork::s_message& message) override;

    // Recomputes the fighting power (in memory only) and rewrites the three counters.
    void BeginUIInforRead();
    // The header's shop button.
    void ShopOpen();
    // The last partner row with this id and level, else the table's first row.
    const Partner& PartnerReturn(int id, int lv) const;
    // The hero level's 100 per level (plus 100) and 50 per level of partners 0 and 1.
    static int FightPower(int maxHeroLv, int partnerZeroLv, int partnerOneLv);

    std::string TypeName() const override { return "HeadInfor"; }

  private:
    void Pulse(int icon, bool& guard);
    int StoredPartnerLevel(int id) const;
    FrameWork::BusConnection bus_;
};
