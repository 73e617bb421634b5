// The game-over panel: the outcome page (win or lose over a turning background), then the
// reward page with the battle's gold and two ways to take it: collect it, or watch a video for
// three times as much. The first of them to pay turns both off. Either pays into the save, sends coins flying
// to the gold counter and, 1.5 s later, clears the battle and goes back to the main menu (with an
// interstitial on the way when the player did not ask for a video).
//
// The reward depends only on the kills: deaths over the stage's enemies times its gold, read
// from the stage record at the (possibly advanced) current stage.
#pragma once

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class GameOverUI : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr double kMaxReward = 1000000000.0;
    static constexpr float kLeaveDelay = 1.5f;

    engine::Ref<engine::Animator> winOrLostAnim;
    engine::Ref<engine::GameObject> firstPanel;
    engine::Ref<engine::Transform> roundBg;
    std::array<std::string, 2> bgSprites;
    double getNum = 0;
    bool insAdShow = true;
    engine::Ref<engine::GameObject> secondPanel;
    engine::Ref<engine::Transform> adRound;
    engine::Ref<engine::Transform> adRound2;
    engine::Ref<engine::Text> getNumText;
    engine::Ref<engine::Text> threeNumText;
    int totalEnemyNum = 0;
    std::array<engine::Ref<engine::Button>, 2> secondButtons;

    // deadEnemyNum / enemyNum * awardsSum * share in single precision, rounded half to even and
    // held within 1 .. 1 000 000 000. A lost battle pays the stage's share `awardsRate` of that.
    static double RewardFor(int deadEnemyNum, int enemyNum, int awardsSum, float share = 1.0f);

    void FirstButtonClick();
    void SecondPanelClick();
    void AdButtonClick();
    void AdSuccess();

    void Start() override;
    void Update() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "GameOverUI"; }

  private:
    engine::Routine Change();
    FrameWork::BusConnection bus_;
    bool paid_ = false;  // the reward is paid once, by collect or by a watched video
};
