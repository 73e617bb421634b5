// A headless world for the battle's actors (bosses, partners, grenades) without a battle
// scene: the battle parents, the bus, the design tables from the packaged assets, a running
// fight, and helpers to hit an actor with a real sub-bullet and to listen to the bus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameParentManager.h"
#include "game/core/IMessage.h"
#include "game/core/cmessage_center.h"
#include "tests/game/GameFixture.h"

// Writes down every message type the bus delivers.
class BusListener : public FrameWork::IMessage {
  public:
    std::vector<FrameWork::s_message> heard;
    void message(const FrameWork::s_message& m) override { heard.push_back(m); }
    int Count(const std::string& type) const {
        int n = 0;
        for (const auto& m : heard) n += m.m_type.str() == type ? 1 : 0;
        return n;
    }
    const FrameWork::s_message* Last(const std::string& type) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->m_type.str() == type) return &*it;
        return nullptr;
    }
};

class BattleActorFixture : public GameFixture {
  protected:
    BattleActorFixture() {
        world->MakeCurrent();
        RegisterContent();
        GameDate& data = GameDate::Instance();
        data.LoadInfor();  // first launch: the default record
        data.LoadInfor();  // then the tables
        GameParentManager::Init(nullptr);
        FrameWork::cmessage_center::instance()->add_handle(&listener);
        Sys::Instance().fightIsRun = true;
    }
    ~BattleActorFixture() override {
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&listener);
    }

    // A bullet root named with its damage and one sub-bullet volume of the tag, standing at
    // `at`: the next physics step reports it to whatever volume is there. Gone two frames later.
    void Hit(glm::vec3 at, int damage, const std::string& tag = "bulletSon") {
        engine::GameObject* root = world->CreateGameObject(std::to_string(damage));
        root->transform->SetPosition(at);
        engine::GameObject* son = world->CreateGameObject("son", root->transform);
        son->tag = tag;
        son->AddComponent<engine::SphereCollider>()->isTrigger = true;
        Frames(2);  // a 60 Hz frame does not always hold a 50 Hz physics step
        world->Destroy(root);
        Frames(1);
    }

    // An object tagged "enemy" with a body and a volume, as the partners' sight sees enemies.
    engine::GameObject* Dummy(glm::vec3 at, const std::string& name = "dummy") {
        engine::GameObject* g = world->CreateGameObject(name);
        g->tag = "enemy";
        g->transform->SetPosition(at);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->isTrigger = true;
        return g;
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    BusListener listener;
};
