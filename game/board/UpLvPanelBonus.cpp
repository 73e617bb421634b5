// The merge board's bonuses: the gift that flies over the board, the video offer of three
// levels instead of one, and the board's tutorial step.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/BoardRules.h"
#include "game/board/HeroGrid.h"
#include "game/board/UpLvPanel.h"
#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"

namespace {

// Drives three features through fields that outlive each call. ButtonFly moves the gift between
// way points; FlyButtonClick rolls the reward into flyType, flyGiveNum and flyHeroLv, which
// FlyGiftGet later pays out, and FlyNoGet closes the window and restarts the wait. The triple rise
// works on the tile held in adThreeHeroGrid and then starts a cooldown whose beginning is kept in
// the settings store. The tutorial shows one overlay of teacherPanelSix at a time (buy, merge,
// announcement), and TeachPanleSixTwo advances the saved step.
constexpr float kGiftRest = 20.0f;    // seconds the gift waits before it flies
constexpr float kGiftSpeed = 100.0f;  // pixels per second
constexpr float kGiftArrived = 5.0f;  // pixels
constexpr int kTutorialStep = 6;
constexpr size_t kMergePrompt = 1;
constexpr size_t kFirstTutorialSlot = 11;  // tiles fill the slots from the last one

// The placement travels in a field, not as an argument, so it must be set before playing starts.
void RequestVideo(int placement) {
    if (AdVideoPlay* ads = AdVideoPlay::Instance()) {
        ads->adNum = placement;
        ads->PlayAdVideo();
    }
}

// Without a bus the effect is dropped; the reward itself does not depend on it.
void PostAt(FrameWork::MessageName type, glm::vec3 position) {
    FrameWork::s_message m(type);
    m.m_pos = position;
    if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_message(std::move(m));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// A window opens above everything on the board, tiles included (they join the board later).
void ShowOnTop(const engine::Ref<engine::GameObject>& window) {
    if (!window) return;
    window->transform->SetAsLastSibling();
    window->SetActive(true);
}

// Gives null both for an index past the end and for an empty entry, so one test at the call covers
// both.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Flying gift

void UpLvPanel::FlyButtonNew() {
    // Way point 0 is the resting place; the flight only heads for points from index 1 on.
    if (flyButton && !wayPoint.empty() && wayPoint[0]) flyButton->SetPosition(wayPoint[0]->position());
    flyTime = 0;
    canFly = false;
}

// Runs once per frame in two states: resting while canFly is false, flying once it is true. It
// needs the resting point and at least one target, hence the minimum of two.
void UpLvPanel::ButtonFly() {
    engine::Transform* button = flyButton.get();
    if (!button || wayPoint.size() < 2) return;
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    // An empty entry leaves nextPos as it was. The point just reached may be drawn again; the
    // arrival test then draws anew on the next frame.
    auto pickNext = [&] {
        const int r = engine::Random::Range(1, static_cast<int>(wayPoint.size()));
        if (engine::Transform* point = wayPoint[static_cast<size_t>(r)].get()) nextPos = point->position();
    };
    if (!canFly) {
        flyTime += dt;
        if (flyTime > kGiftRest) {
            canFly = true;
            flyTime = 0;
            pickNext();
        }
        return;
    }
    // Arrival within 5 pixels only picks the next target; movement resumes on the following frame.
    flyDis = BoardRules::PlaneDistance(button->position(), nextPos);
    if (flyDis < kGiftArrived) {
        pickNext();
        return;
    }
    const glm::vec3 from = button->position();
    const glm::vec3 delta = nextPos - from;
    const float step = kGiftSpeed * dt;
    const float length = glm::length(delta);
    // At 0.02 s a frame the step is 2 pixels. A remainder no longer than the step lands exactly on
    // the target, which prevents overshoot and also keeps a zero length out of the division.
    button->SetPosition(length <= step ? nextPos : from + delta / length * step);
}

// Fixes the reward before any video is requested, so what the window shows is what FlyGiftGet
// grants. Both cards are hidden first because the previous roll may have left the other one
// showing.
void UpLvPanel::FlyButtonClick() {
    SetActive(luckShow.size() > 0 ? luckShow[0] : nullptr, false);
    SetActive(luckShow.size() > 1 ? luckShow[1] : nullptr, false);
    const int maxHeroLv = GameDate::Instance().date.maxHeroLv;
    flyType = engine::Random::Range(0, 3);
    auto amountText = [&](const std::string& text) {
        if (engine::Text* label = At(getNumText, 1)) label->text = text;
    };
    if (flyType == 2) {
        flyGiveNum = engine::Random::Range(1, 4);
        if (engine::Image* icon = At(luckImage, 1); icon && luckSprite.size() > 1)
            icon->sprite = luckSprite[1];
        amountText("X" + Sys::Instance().NumToString(std::to_string(flyGiveNum)));
        SetActive(luckShow.size() > 1 ? luckShow[1] : nullptr, true);
    } else if (flyType == 1) {
        flyGiveNum = BoardRules::GoldRewardFor(maxHeroLv);
        if (engine::Image* icon = At(luckImage, 1); icon && !luckSprite.empty()) icon->sprite = luckSprite[0];
        amountText("X" + Sys::Instance().NumToString(std::to_string(flyGiveNum)));
        SetActive(luckShow.size() > 1 ? luckShow[1] : nullptr, true);
    } else {
        // Any flyType other than 1 or 2 is the hero gift: flyGiveNum counts the heroes and
        // flyHeroLv is the level each of them gets.
        flyGiveNum = engine::Random::Range(1, 4);
        const BoardRules::LevelRange levels = BoardRules::HeroGiftLevels(maxHeroLv);
        flyHeroLv = engine::Random::Range(levels.lo, levels.hi);
        const Hero* hero = heros ? heros->HeroAt(flyHeroLv) : nullptr;
        if (engine::Image* picture = At(luckImage, 0); picture && hero)
            picture->sprite = "Heros/" + hero->avatar;
        // Levels count from zero in the data and from one on screen: flyHeroLv 4 reads "5".
        if (engine::Text* level = At(getNumText, 0)) level->text = std::to_string(flyHeroLv + 1);
        amountText("X" + std::to_string(flyGiveNum));
        SetActive(luckShow.size() > 0 ? luckShow[0] : nullptr, true);
    }
    ShowOnTop(luckPanel);
}

// Grants nothing and leaves the window open; the payout is FlyGiftGet's.
void UpLvPanel::FlyGiftRequest() {
    AudioManager::ClickSound();
    RequestVideo(AdPlacement::FlyGift);
}

void UpLvPanel::FlyGiftGet() {
    GameDate& data = GameDate::Instance();
    auto batch = GameDate::BeginBatch();  // the whole gift is one save
    Net_http* net = Net_http::instance();
    // Start of the flying effects; the origin stands in when the card is absent.
    const glm::vec3 from =
        luckShow.size() > 1 && luckShow[1] ? luckShow[1]->transform->position() : glm::vec3(0.0f);
    if (flyType == 2) {
        data.DateNumChange(3, flyGiveNum, flyGiveNum);
        if (net)
            Net_http::Report(Http_OP::PROP, net->SetProp("Item_2", "1", std::to_string(flyGiveNum), "Video"));
        PostAt(FrameWork::msg::HandboomEffect, from);
    } else if (flyType == 1) {
        data.DateNumChange(0, 0, flyGiveNum);
        if (net)
            Net_http::Report(Http_OP::PROP, net->SetProp("Item_0", "1", std::to_string(flyGiveNum), "Video"));
        PostAt(FrameWork::msg::CoinFlyEffect, from);
    } else {
        // Heroes beyond the free slots are lost.
        for (int i = 0; i < flyGiveNum; ++i) HeroIns(flyHeroLv);
    }
    // Taking the gift ends like declining it: window closed, button back at rest, a new 20 second
    // wait.
    FlyNoGet();
}

void UpLvPanel::FlyNoGet() {
    AudioManager::ClickSound();
    canFly = false;
    flyTime = 0;
    if (flyButton && !wayPoint.empty() && wayPoint[0]) flyButton->SetPosition(wayPoint[0]->position());
    SetActive(luckPanel, false);
}

// ---------------------------------------------------------------------------------------------
// Three levels for a video

void UpLvPanel::AdThreeLvRequest() {
    AudioManager::ClickSound();
    RequestVideo(AdPlacement::UpThreeLv);
}

// The tile is looked up again by reference, since its index may have changed while the video ran.
// If it is no longer found, nothing is raised and no cooldown starts.
void UpLvPanel::AdThreeUpLvSuccess() {
    const int target = IndexOfTile(adThreeHeroGrid.get());
    if (target < 0) return;
    adThreeHeroGrid = nullptr;
    auto batch = GameDate::BeginBatch();  // the raised tile and the reward's time are one save
    ApplyLevelRise(target, 3);
    // AdThreeCanShowTest reads this time back, so the cooldown carries on after a restart.
    if (engine::SettingsStore* store = GameDate::Store())
        store->SetString(KeepString::heroUpThreeStr, Sys::Instance().GetHttpData());
    SetActive(adThreePanel, false);
    adThreeCanShow = false;
    adThreeCountTime = adThreeCountTimeLine;
    GridSort(0.3f);
}

// Declining raises the tile by one level and leaves the cooldown fields alone, so the offer
// remains available for a later merge.
void UpLvPanel::AdThreeCancel() {
    SetActive(adThreePanel, false);
    AudioManager::ClickSound();
    const int target = IndexOfTile(adThreeHeroGrid.get());
    adThreeHeroGrid = nullptr;
    ApplyLevelRise(target, 1);  // the same as an ordinary merge
}

// Restores the cooldown from the stored time. The offer is open by default, so a missing store,
// key or readable time leaves it open.
void UpLvPanel::AdThreeCanShowTest() {
    adThreeCanShow = true;
    engine::SettingsStore* store = GameDate::Store();
    if (!store || !store->HasKey(KeepString::heroUpThreeStr)) return;
    const auto last = Sys::ParseHttpData(store->GetString(KeepString::heroUpThreeStr));
    if (!last) return;
    const float elapsed = std::chrono::duration<float>(Sys::Now() - *last).count();
    // A negative elapsed time means the clock was set back; the offer then stays open instead of
    // waiting longer than a full cooldown. With a cooldown of 300 s and 120 s elapsed, 180 s
    // remain.
    if (elapsed >= 0 && elapsed <= adThreeCountTimeLine) {
        adThreeCanShow = false;
        adThreeCountTime = adThreeCountTimeLine - elapsed;
    }
}

// Counts down only while the offer is closed; the offer reopens once the remainder drops below
// zero.
void UpLvPanel::UpdateAdThreeCooldown(float dt) {
    if (adThreeCanShow) return;
    adThreeCountTime -= dt;
    if (adThreeCountTime < 0) adThreeCanShow = true;
}

// ---------------------------------------------------------------------------------------------
// Board tutorial

namespace {
bool SlotActive(const std::vector<engine::Ref<engine::Toggle>>& grids, size_t i) {
    return i < grids.size() && grids[i] && grids[i]->gameObject->activeSelf();
}
}  // namespace

// An index past the end hides every overlay. The order matters: RaiseTutorial lifts only active
// overlays, and GuideMergeHand ends at once if the merge overlay is not yet active.
void UpLvPanel::ShowOnly(size_t teacherPanel) {
    for (size_t i = 0; i < teacherPanelSix.size(); ++i) SetActive(teacherPanelSix[i], i == teacherPanel);
    RaiseTutorial();
    if (teacherPanel == kMergePrompt) StartRoutine(GuideMergeHand());
}

namespace {
// Falls back to the origin when the slot or its anchor is missing, so callers need no null test.
glm::vec3 AnchorOfSlot(const std::vector<engine::Ref<engine::Toggle>>& grids, size_t i) {
    engine::Transform* anchor = i < grids.size() && grids[i] ? HeroGrid::AnchorOf(grids[i].get()) : nullptr;
    return anchor ? anchor->position() : glm::vec3(0.0f);
}
}  // namespace

void UpLvPanel::PlaceMergeTip() {
    // The two heroes lie in the first row (slots 11 and 10); the tip goes half a row below it.
    engine::Transform* tip = teacherMergeTip.get();
    if (!tip || !GridGroups) return;
    const glm::vec3 first = AnchorOfSlot(grids, kFirstTutorialSlot);
    // With cells 200 high and a spacing of 20, the tip sits 100 + 20 + 60 = 180 below the slot's
    // anchor.
    const float belowRow = GridGroups->cellSize.y * 0.5f + GridGroups->spacing.y + 60.0f;
    const glm::vec3 boardMiddle = GridGroups->transform->position();
    tip->SetPosition({boardMiddle.x, first.y - belowRow, first.z});
}

// Loops the drag gesture from slot 11 to slot 10 until the merge overlay is hidden, which
// ShowOnly(2) does.
engine::Routine UpLvPanel::GuideMergeHand() {
    constexpr double kStroke = 1.0, kRest = 0.5;     // seconds of each drag and the pause after
    const glm::vec3 fingertip{40.0f, -60.0f, 0.0f};  // the hand's centre lies below its finger
    const double began = engine::Time::time();
    while (teacherPanelSix.size() > kMergePrompt && teacherPanelSix[kMergePrompt] &&
           teacherPanelSix[kMergePrompt]->activeSelf()) {
        PlaceMergeTip();  // the layout may still be placing its cells
        if (engine::Transform* hand = teacherMergeHand.get()) {
            // Each cycle lasts 1.5 s. The phase runs from 0 to 1.5 and is capped at 1, so the hand
            // rests on the target for the last half second.
            const double phase = std::fmod(engine::Time::time() - began, kStroke + kRest) / kStroke;
            const float t = static_cast<float>(std::min(phase, 1.0));
            const glm::vec3 from = AnchorOfSlot(grids, kFirstTutorialSlot);
            const glm::vec3 to = AnchorOfSlot(grids, kFirstTutorialSlot - 1);
            // The cubic eases both ends of the stroke: t = 0.25 gives about 0.16, t = 0.5 gives
            // 0.5.
            hand->SetPosition(glm::mix(from, to, t * t * (3 - 2 * t)) + fingertip);
        }
        co_await engine::NextFrame();
    }
}

void UpLvPanel::RaiseTutorial() {
    // The prompt explains what lies under it (the announcement among them), so its own button
    // must be the one a press reaches.
    for (const auto& overlay : teacherPanelSix)
        if (overlay && overlay->activeSelf()) overlay->transform->SetAsLastSibling();
}

// Picks up step 6 wherever the board stands: announcement, purchase prompt or merge prompt.
// Outside that step it does nothing.
void UpLvPanel::TeacherSixTest() {
    GameDate& data = GameDate::Instance();
    if (data.date.newHandTeacherNum != kTutorialStep) return;
    if (data.date.maxHeroLv > 0) {
        // The merge happened before the step could end (the game closed right after it):
        // the step resumes at the announcement of the hero that merge made.
        ShowAnnouncement(data.date.maxHeroLv);
        // The routine finds the announcement open and moves on to overlay 2 and the next step,
        // just as after a live merge.
        StartRoutine(TeachPanleSixTwo());
        return;
    }
    // Tiles fill the slots from the last one, so two heroes means slots 10 and 11 are in use.
    if (!SlotActive(grids, 10) || !SlotActive(grids, 11)) {
        ShowOnly(0);
        return;
    }
    ShowOnly(1);
    StartRoutine(TeachPanleSixTwo());
}

// The shortfall is paid before HeroBorn so that the purchase finds enough gold; the batch makes
// both one save.
void UpLvPanel::TeacherFishBorn() {
    // The tutorial's purchases never wait on gold: the mask leaves no other way to earn it.
    auto batch = GameDate::BeginBatch();
    PayTutorialShortfall();
    HeroBorn();
    // Once the merge prompt shows, further purchases only buy.
    const bool promptingPurchase =
        !teacherPanelSix.empty() && teacherPanelSix[0] && teacherPanelSix[0]->activeSelf();
    if (promptingPurchase && SlotActive(grids, 10) && SlotActive(grids, 11)) {
        ShowOnly(1);
        StartRoutine(TeachPanleSixTwo());
    }
}

// Tops gold up to the price and no further: a price of 100 with 60 in hand adds 40. A full board
// gets nothing, as no hero could be placed.
void UpLvPanel::PayTutorialShortfall() {
    GameDate& data = GameDate::Instance();
    if (data.date.newHandTeacherNum != kTutorialStep) return;
    // Comes before heroNeedGold is read, so the shortfall is worked out from the refreshed offer.
    RefreshOffer();
    if (FindEmptyGrid() < 0) return;
    const double shortfall = heroNeedGold - data.date.goldNum;
    if (shortfall <= 0) return;
    data.DateNumChange(0, 0, shortfall);
    if (Net_http* net = Net_http::instance())
        Net_http::Report(Http_OP::PROP,
                         net->SetProp("Item_0", "1", fmt::format("{:.0f}", shortfall), "System"));
}

// Polls every tenth of a second for the new hero's announcement, then puts overlay 2 over it.
engine::Routine UpLvPanel::TeachPanleSixTwo() {
    while (!(newHeroPanel && newHeroPanel->activeSelf())) co_await engine::Wait(0.1);
    ShowOnly(2);
    GameDate& data = GameDate::Instance();
    // The step is checked after the wait, so a second routine, or one that outlasts the step,
    // cannot advance it twice.
    if (data.date.newHandTeacherNum != kTutorialStep) co_return;
    data.date.newHandTeacherNum += 1;  // on to the partner screen's step
    data.SaveInfor();
}

// Ends the board's part of the tutorial: closes the announcement and its overlay, then tells
// listeners that the step is over and the shop may open.
void UpLvPanel::TeacherPanelNewHeroClick() {
    NewHeroPaneClose();
    SetActive(teacherPanelSix.size() > 2 ? teacherPanelSix[2] : nullptr, false);
    FrameWork::cmessage_center::Post(FrameWork::msg::teacherSixOver);
    FrameWork::cmessage_center::Post(FrameWork::msg::shopCanOpen);
}
