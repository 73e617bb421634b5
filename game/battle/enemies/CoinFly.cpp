// Bursts of flying icons to the header counters.
#include "game/battle/enemies/CoinFly.h"

#include "engine/core/Log.h"
#include "engine/core/WorldFwd.h"
#include "engine/math/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/MessageNames.h"
#include "game/core/Task.h"
#include "game/core/cmessage_center.h"

// Turns a grant message into a burst of icons and carries each one through two chained tweens. A
// message picks the kind and multiplier, and Burst builds a container under the scene's Canvas,
// fills it with icons and springs them out. From there tween and task callbacks take over: each
// icon waits its turn, flies to its counter, posts its arrival and is destroyed. Members such as
// parent and coinList describe just the latest burst, so the callbacks carry their own kind,
// container and icon references.
void CoinFly::Start() {
    bus_ = FrameWork::BusConnection(this);
}

FrameWork::MessageName CoinFly::ArrivalMessage(int kind) {
    switch (kind) {
        case kFight:
            return FrameWork::msg::CollectFight;
        case kCoin:
            return FrameWork::msg::CollectCoin;
        default:
            return FrameWork::msg::CollectHandBoom;
    }
}

void CoinFly::message(const FrameWork::s_message& message) {
    const FrameWork::MessageName t = message.m_type;
    if (t == FrameWork::msg::CoinFlyEffect)
        Burst(kCoin, 1, message.m_pos);
    else if (t == FrameWork::msg::HandboomEffect)
        Burst(kGrenade, 1, message.m_pos);
    else if (t == FrameWork::msg::FightEffect)
        Burst(kFight, 1, message.m_pos);
    else if (t == FrameWork::msg::CoinFlyEffectBig)
        Burst(kCoin, 2, message.m_pos);
}

void CoinFly::Burst(int kind, int multiplier, glm::vec3 position) {
    adNum = multiplier;
    // The container comes first because the icons are made inside it and start at its position.
    // CreateParent clears parent before it tries, so a failed attempt stops here instead of
    // reusing the previous burst's container.
    CreateParent(position);
    if (!parent) return;
    ResetData();
    CreateRewardObj(kind);
    Explode(kind);
}

void CoinFly::ResetData() {
    boomPos.clear();
    coinList.clear();
}

void CoinFly::CreateParent(glm::vec3 position) {
    parent.reset();
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Warn("icon burst: no object named Canvas in the scene");
        return;
    }
    engine::GameObject* container = engine::Instantiate(parentObj, canvas->transform);
    if (!container) return;
    container->transform->SetPosition(position);
    container->transform->SetLocalScale(glm::vec3(1.0f));
    parent = container->transform;
}

void CoinFly::CreateRewardObj(int kind) {
    engine::Transform* container = parent.get();
    if (!container) return;
    // With the default count of 8, a normal burst makes 8 icons and a big one (adNum 2) makes 16.
    const int icons = count * adNum;
    for (int i = 0; i < icons; ++i) {
        engine::GameObject* icon = engine::Instantiate(flyObjList[static_cast<size_t>(kind)], container);
        // Icons made so far stay in coinList, and Explode goes by that list's size, so a short
        // burst still has a last icon.
        if (!icon) return;
        icon->SetActive(true);
        icon->transform->SetLocalScale(container->localScale());
        icon->transform->SetPosition(container->position());
        coinList.emplace_back(icon);
    }
}

void CoinFly::Explode(int kind) {
    for (auto& icon : coinList) {
        const glm::vec2 offset = engine::Random::insideUnitCircle() * range;
        // A vanished icon still gets an entry, which keeps boomPos and coinList matched index for
        // index.
        glm::vec3 from = icon ? icon->transform->position() : glm::vec3(0.0f);
        boomPos.push_back(from + glm::vec3(offset, 0));
    }
    const int icons = static_cast<int>(coinList.size());
    for (int i = 0; i < icons; ++i) ExplodeOne(kind, i, i == icons - 1);
}

// Springs one icon out, then holds it for its place in the queue. With the defaults, icon 7
// springs for 0.35 s, waits 7 * 0.06 = 0.42 s and flies for 0.45 s, so it arrives about 1.22 s
// after the burst.
void CoinFly::ExplodeOne(int kind, int index, bool last) {
    engine::GameObject* icon = coinList[static_cast<size_t>(index)].get();
    if (!icon) return;
    if (engine::Transform* target = _toPosList[static_cast<size_t>(kind)].get())
        endValue = target->position();
    type = ArrivalMessage(kind);
    const float delay = static_cast<float>(index) * kLeaveInterval;
    engine::Ref<engine::GameObject> iconRef = icon;
    // Copied because the next burst replaces parent while these icons may still be flying.
    engine::Ref<engine::Transform> container = parent;
    engine::Tweens::Move(icon->transform, boomPos[static_cast<size_t>(index)], boomTime,
                         engine::Ease::OutCubic)
        .OnComplete([this, self = engine::Ref<CoinFly>(this), iconRef, kind, container, last, delay] {
            FrameWork::Task wait(FrameWork::Utils::Delay(delay), true);
            wait.Finished().AddListener([this, self, iconRef, kind, container, last](bool stopped) {
                // The wait can outlive this component, so self is tested before any member is
                // touched.
                if (stopped || !self) return;
                FlyToCounter(iconRef, kind, container, last);
            });
        });
}

void CoinFly::FlyToCounter(engine::Ref<engine::GameObject> iconRef, int kind,
                           engine::Ref<engine::Transform> container, bool last) {
    engine::GameObject* icon = iconRef.get();
    if (!icon) return;
    // The counter's place is read as the icon leaves, so a header that moved is still hit.
    glm::vec3 to = icon->transform->position();
    // Without a counter the icon stays where it is for flyTime, and its arrival is still posted.
    if (engine::Transform* target = _toPosList[static_cast<size_t>(kind)].get()) to = target->position();
    const FrameWork::MessageName arrival = ArrivalMessage(kind);
    engine::Tweens::Move(icon->transform, to, flyTime, engine::Ease::Linear)
        .OnComplete([iconRef, container, last, arrival] {
            if (engine::GameObject* arrived = iconRef.get()) engine::Destroy(arrived);
            FrameWork::cmessage_center::Post(arrival);
            // Icons leave in index order and fly equally long, so the last one lands after the
            // others and can take the container with it.
            if (last)
                if (engine::Transform* box = container.get()) engine::Destroy(box->gameObject);
        });
}
