// The seven-day sign-in calendar. At most once every 24 hours (counted from the last claim,
// not from midnight) the player claims the next day's reward, or double the reward after a
// rewarded video. Days never lapse and the calendar never restarts: after the seventh claim
// it is not offered again. The seventh day pays the grand prize once; the key "Corvanne"
// records that it has been paid.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class SignPanel : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kDays = 7;
    static constexpr const char* kGrandPrizeKey = "Corvanne";
    static constexpr int kGrandPrizeGold = 10000;
    static constexpr int kGrandPrizeGrenades = 20;

    int signNum = 0;  // days claimed; the day offered is signNum + 1
    std::vector<engine::Ref<engine::GameObject>> masks;
    engine::Ref<engine::GameObject> doubleButton;
    engine::Ref<engine::GameObject> commonButton;

    // Whether the main menu should open the calendar now: the tutorial is done (step 0 or 7),
    // days are left, and a full day has passed since the last claim (or none was made, or its
    // time cannot be read).
    static bool IsOfferDue();

    void InforLoad();
    // Claims the day offered; num 1 normal, 2 double.
    void ButtonClick(int num);
    // The double button: a rewarded video, then the double claim.
    void AdButton();

    void OnEnable() override;
    void Start() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "SignPanel"; }

  private:
    FrameWork::BusConnection bus_;
    void PayDay(int day, int num);
    bool claimed_ = false;  // this showing's claim is made
};
