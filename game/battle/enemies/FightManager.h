// The controller of a battle scene (one per scene). At the start it reloads the save, fills
// the head-up display, makes the gunner, pre-fills the pool with the stage's enemies and
// effects and works out how many deaths win the stage. During the fight it keeps the kill bar,
// the gold and the grenade count up to date and runs the grenade button. The stage is won when
// the dead reach the total and lost the moment an enemy touches the gunner; either way the
// fight stops and, 2 s later, the game-over panel opens over the end-of-battle hero models.
//
// It never holds the enemies: they count their own deaths in Sys and post "enemyDead" or
// "gameFailed".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class Stage;

class FightManager : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kPrefill = 15;
    static constexpr float kOverDelay = 2.0f;
    static constexpr float kBoomDelay = 0.7f;
    static constexpr const char* kOutlineShader = "Toon/Basic Outline";

    static engine::Ref<FightManager> Instance;

    engine::Ref<engine::Text> nowLvText;
    engine::Ref<engine::Text> nextLvText;
    engine::Ref<engine::Image> lvSliderImage;
    int totalEnemyNum = 1;
    engine::Ref<engine::Text> goldNumText;
    engine::Ref<engine::Text> airSupText;
    engine::Ref<engine::Transform> uiParent;
    engine::Ref<engine::ParticleSystem> screenEffect;
    std::vector<engine::Ref<engine::Transform>> heroModelFather;
    std::vector<engine::Ref<engine::GameObject>> heroModels;
    std::vector<engine::Ref<engine::MeshRenderer>> heroMaterials;
    // How large the gunner stands in this arena (the battle draws its actors above life size).
    float heroScale = 1;

    // Deaths that win a stage: its ordinary enemies, the members its special groups hold (only
    // when it has special timings at all) and its boss.
    static int TotalEnemiesOf(const Stage& stage);
    static int SpecialMembers(int specialId);
    // The stage numbers shown: the one played and the next, both within 0..stageCount.
    static int ShownStageNumber(int index, int stageCount);

    void InforRead();
    void GoldTextRead();
    void HeroModeChange();
    void ReLoad();
    void MaterialsChange(std::vector<engine::Ref<engine::MeshRenderer>>& materials);
    void GamOverHeroModeChange();
    void InforShow();
    void AllDestroy();

    void Awake() override;
    void Start() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "FightManager"; }

  private:
    engine::Routine OverShow();
    engine::Routine Boom();
    void WinTest();
    // The first outcome holds: deaths after a loss still count but never make it a win.
    enum class Outcome { Open, Won, Lost };
    Outcome outcome_ = Outcome::Open;
    FrameWork::BusConnection bus_;
};
