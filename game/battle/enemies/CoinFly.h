// Bursts of flying icons when gold, grenades or fighting power are granted: the icons spring
// out around the point the message carries, then leave one after another (0.06 s apart) for
// the matching header counter; each arrival posts "CollectCoin", "CollectHandBoom" or
// "CollectFight", which makes the counter's icon pulse.
//
// Each burst keeps its own target and arrival message, so a gold burst started while grenade
// icons are still flying does not send those grenades to the gold counter.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class CoinFly : public engine::Component, public FrameWork::IMessage {
  public:
    enum Kind { kFight = 0, kCoin = 1, kGrenade = 2 };
    static constexpr float kLeaveInterval = 0.06f;

    // Layout: the burst container template, the three counters flown to (0 fighting power,
    // 1 gold, 2 grenades) and the three icon templates in the same order.
    std::string parentObj = "UI/coinFlyParent";
    std::array<engine::Ref<engine::Transform>, 3> _toPosList;
    std::array<std::string, 3> flyObjList{"UI/flyObjList0", "UI/flyObjList1", "UI/flyObjList2"};
    int count = 8;           // icons per burst (doubled for the big burst)
    float range = 160;       // spring-out radius, canvas pixels
    float boomTime = 0.35f;  // spring-out duration, seconds
    float flyTime = 0.45f;   // each icon's flight to its counter, seconds

    // State of the latest burst.
    engine::Ref<engine::Transform> parent;
    std::vector<glm::vec3> boomPos;
    std::vector<engine::Ref<engine::GameObject>> coinList;
    int adNum = 1;
    glm::vec3 endValue{0.0f};
    FrameWork::MessageName type;  // the arrival message of the latest burst

    void Start() override;
    void message(const FrameWork::s_message& message) override;

    // The parts of one burst, in the order they run.
    void ResetData();
    void CreateParent(glm::vec3 position);
    void CreateRewardObj(int kind);
    void Explode(int kind);
    void ExplodeOne(int kind, int index, bool last);

    // "CollectFight", "CollectCoin" or "CollectHandBoom".
    static FrameWork::MessageName ArrivalMessage(int kind);
    std::string TypeName() const override { return "CoinFly"; }

  private:
    void Burst(int kind, int multiplier, glm::vec3 position);
    void FlyToCounter(engine::Ref<engine::GameObject> icon, int kind,
                      engine::Ref<engine::Transform> container, bool last);
    FrameWork::BusConnection bus_;
};
