// The offer of the gold or grenades a player lacks, paid by a rewarded video: gold on the
// board and the partner screen, three grenades in battle. Opened by
// Sys::NeedMoreGoldOrHandBoom, which has already refused when today's five videos of that kind
// are used up; the count is shared with the shop's video items. A grenade offer freezes the
// battle behind it 0.8 s after it opens, until the player takes or declines it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class NeedMorePanel : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kDailyOffers = 5;
    static constexpr int kGrenadesGiven = 3;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> showText;
    engine::Ref<engine::Text> getNumText;
    engine::Ref<engine::Image> getImage;
    std::vector<std::string> getSprites;  // [0] gold, [1] grenade
    engine::Ref<engine::Transform> roundBg;
    int getGoldNum = 0;
    std::string adOneNumKeepStr;
    int adOneNum = 0;
    std::string adTwoNumKeepStr;
    int adTwoNum = 0;

    // The "get" button: asks for the video.
    void GetRequest();
    // Grants the offer; called on "GiveMoreThing".
    void Get();
    // The close button.
    void Cancel();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "NeedMorePanel"; }

  private:
    FrameWork::BusConnection bus_;
    void ShowGoldOffer();
    void ShowGrenadeOffer();
    engine::Routine FreezeBattle();
};
