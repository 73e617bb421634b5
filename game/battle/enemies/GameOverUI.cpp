// The game-over panel.
#include "game/battle/enemies/GameOverUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/enemies/BattleEffects.h"
#include "game/core/AudioManager.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/VideoRewards.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"

namespace {

// Degrees per second. Update passes kAdRoundSpeed negated for adRound and as it is for adRound2,
// so those two turn against each other.
constexpr float kAdRoundSpeed = 30;
constexpr float kBgSpeed = 50;

void Click() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->ClickButtonMusic();
}

void ReportGold(double amount, const char* source) {
    // The amount goes out as plain digits without fraction or exponent, so 1e9 is sent as
    // "1000000000".
    if (Net_http* net = Net_http::instance())
        net->SetInfo(Http_OP::PROP, net->SetProp("Item_0", "1", fmt::format("{:.0f}", amount), source), 30);
}

void PostAt(FrameWork::MessageName type, engine::Component* at) {
    FrameWork::s_message m(type);
    if (at) m.m_pos = at->transform->position();
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(m));
}

void Spin(engine::Transform* node, float degreesPerSecond) {
    if (!node) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: 50 degrees per
    // second over a 0.02 s frame turns the node by 1 degree.
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    node->Rotate({0, 0, degreesPerSecond * dt});
}

}  // namespace

double GameOverUI::RewardFor(int deadEnemyNum, int enemyNum, int awardsSum, float share) {
    // The casts come before the division, because 5 / 20 in integers would be 0. With 50 gold and
    // a full share, 5 kills of 20 give 12.5, which the rounding below turns into 12.
    const float r = static_cast<float>(deadEnemyNum) / static_cast<float>(enemyNum) *
                    static_cast<float>(awardsSum) * std::clamp(share, 0.0f, 1.0f);
    // nearbyint follows the default rounding, ties to even; a stage without enemies pays the least.
    const double rounded = std::isfinite(r) ? std::nearbyint(static_cast<double>(r)) : 1.0;
    // The lower bound means that a battle without a single kill still pays 1.
    return std::clamp(rounded, 1.0, kMaxReward);
}

void GameOverUI::Start() {
    battle::StopGunLoops();
    const int endState = Sys::Instance().endState;
    // The animator gets the end state as it is: 1 is a loss and 2 a win, as in the branches below.
    if (engine::Animator* anim = winOrLostAnim.get()) anim->SetInteger("win", endState);
    engine::Image* bg = roundBg ? roundBg->gameObject->GetComponent<engine::Image>() : nullptr;
    if (endState == 1) {
        battle::PlaySound(FrameWork::SoundClip::BattleLost);
        if (bg) bg->sprite = bgSprites[0];
    } else if (endState == 2) {
        battle::PlaySound(FrameWork::SoundClip::BattleWon);
        if (bg) bg->sprite = bgSprites[1];
    }
    if (Net_http* net = Net_http::instance())
        net->SetInfo(Http_OP::UIINTERFACE,
                     net->SetUI("FS_" + std::to_string(GameDate::Instance().date.nowLv)), 30);
    bus_ = FrameWork::BusConnection(this);
}

void GameOverUI::Update() {
    Spin(adRound.get(), -kAdRoundSpeed);
    Spin(adRound2.get(), kAdRoundSpeed);
    Spin(roundBg.get(), kBgSpeed);
}

void GameOverUI::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::GameOverUIAD) AdSuccess();
}

// Works out getNum, which both ways of paying read later. It has to run before them, since getNum
// is 0 until then.
void GameOverUI::FirstButtonClick() {
    if (engine::GameObject* first = firstPanel.get()) first->SetActive(false);
    if (engine::GameObject* second = secondPanel.get()) second->SetActive(true);
    GameDate& data = GameDate::Instance();
    const Stage& stage = data.stages.ClampedStage(data.date.nowLv);
    totalEnemyNum = stage.enemyNum;
    Sys& sys = Sys::Instance();
    // A loss pays only the stage's share of its kills, so that winning always pays clearly more.
    const float share = sys.endState == 1 ? stage.awardsRate : 1.0f;
    // RewardFor clamps the share to 0..1, so even an awardsRate above 1 cannot make a loss pay
    // more than a win with the same kills.
    getNum = RewardFor(sys.deadEnemyNum, totalEnemyNum, stage.awardsSum, share);
    if (engine::Text* t = getNumText.get()) t->text = sys.NumToString(fmt::format("{:.0f}", getNum));
    // Multiplies the rounded getNum, the same product AdSuccess pays, so the text and the payment
    // agree.
    if (engine::Text* t = threeNumText.get())
        t->text = sys.NumToString(fmt::format("{:.0f}", getNum * VideoRewards::kBattleRewardTimes));
    Click();
}

void GameOverUI::SecondPanelClick() {
    if (paid_) return;
    // Set before anything is paid, so a second press or a video that finishes later returns at the
    // check above.
    paid_ = true;
    Click();
    auto batch = GameDate::BeginBatch();
    GameDate::Instance().DateNumChange(0, 0, getNum);
    ReportGold(getNum, "System");
    PostAt(FrameWork::msg::CoinFlyEffect, secondButtons[0].get());
    // The video pays three times instead of once, never on top of it: both buttons go off.
    for (auto& button : secondButtons)
        if (engine::Button* b = button.get()) b->interactable = false;
    StartRoutine(Change());
    // Still in time after StartRoutine, because Change reads the flag after its wait. It also
    // undoes the false left by an earlier press of the video button.
    insAdShow = true;
}

void GameOverUI::AdButtonClick() {
    // This method does not set paid_: asking for a video pays nothing yet, and the collect button
    // stays usable if no success message arrives.
    if (paid_) return;
    Click();
    if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
        ads->adNum = AdPlacement::GameOver;
        ads->PlayAdVideo();
    }
    insAdShow = false;
}

void GameOverUI::AdSuccess() {
    // Reached through the GameOverUIAD message, which may come after the player has already
    // collected.
    if (paid_) return;
    paid_ = true;
    PostAt(FrameWork::msg::CoinFlyEffectBig, secondButtons[1].get());
    for (auto& button : secondButtons)
        if (engine::Button* b = button.get()) b->interactable = false;
    auto batch = GameDate::BeginBatch();
    GameDate::Instance().DateNumChange(0, 0, getNum * VideoRewards::kBattleRewardTimes);
    ReportGold(getNum * VideoRewards::kBattleRewardTimes, "Video");
    StartRoutine(Change());
}

engine::Routine GameOverUI::Change() {
    co_await engine::Wait(kLeaveDelay);
    Sys& sys = Sys::Instance();
    sys.PoolClear();
    GameParentManager::DestroyChildren();
    if (insAdShow)
        if (AdVideoPlay* ads = AdVideoPlay::Instance()) ads->PlayInsAdVideo();
    // The destination is stored in Sys before the load, because the scene loaded here is
    // beginLoading and not beingUI itself.
    sys.sceneName = FrameWork::scene::beingUI.copy();
    engine::SceneManager::LoadScene(FrameWork::scene::beginLoading.index);
}
