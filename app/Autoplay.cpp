// The autoplay player: menus, board and partners between battles, the joystick and the grenade
// in battle, one JSON line per battle.
#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/SettingsStore.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/FightManager.h"
#include "game/board/HeroGrid.h"
#include "game/board/UpLvPanel.h"
#include "game/core/Sys.h"
#include "game/core/TagNames.h"
#include "game/data/GameDate.h"

namespace app {

using json = nlohmann::ordered_json;

namespace {

constexpr int kMouse = 0;  // the one finger: on the joystick, on buttons, on the board

// Where the thumb goes down on the joystick area: low on the left, clear of the grenade
// button in the lower-right corner.
constexpr glm::vec2 kStickPress{380, 320};
constexpr float kStickReach = 70;  // well inside the stick's radius, so the base stays put
// An enemy is too close once it would reach the gunner within this many seconds; the grenade
// goes off 0.7 s after the tap.
constexpr float kDangerSeconds = 1.4f;
constexpr float kContactReach = 1.5f;  // the gunner's and a zombie's bodies touch this far apart
constexpr double kGrenadeCooldown = 1.5;
constexpr double kBattleLimitSeconds = 15 * 60;
constexpr double kMenuLimitSeconds = 5 * 60;
constexpr int kBoardSlots = 12;

// A memory figure of this process in kilobytes ("VmRSS:", "VmHWM:"), where the system has one.
std::optional<long long> ProcessMemoryKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size());
    return std::nullopt;
}

bool IsBattleScene(const std::string& scene) {
    return scene.rfind("fight", 0) == 0;
}

double Now(engine::World& world) {
    return world.time().time;
}

}  // namespace

Autoplay::Autoplay(engine::World& world, const GameProbe& probe, std::function<bool()> runFrame,
                   AutoplaySettings settings)
    : world_(world),
      probe_(probe),
      runFrame_(std::move(runFrame)),
      settings_(settings),
      finder_(world, probe, [](double) { return false; }) {}

glm::vec2 Autoplay::StickOffsetToward(glm::vec3 target, float radius) {
    glm::vec2 ground{target.x, target.z};
    float length = glm::length(ground);
    if (length <= 0) return {0, radius};
    return ground / length * radius;
}

// ---------------------------------------------------------------------------------------------
// Input

void Autoplay::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!runFrame_()) throw StopPlaying{};
}

void Autoplay::Seconds(double seconds) {
    Frames(std::max(1, static_cast<int>(std::lround(seconds * 60))));
}

std::string Autoplay::Scene() const {
    return world_.activeScene() ? world_.activeScene()->name : std::string();
}

engine::GameObject* Autoplay::Visible(const std::string& target, int index) const {
    Target t;
    t.path = target;
    auto found = finder_.Matches(t, true);
    return index < static_cast<int>(found.size()) ? found[static_cast<size_t>(index)] : nullptr;
}

void Autoplay::TapAt(glm::vec2 point, int pointer) {
    auto& input = world_.GetSystem<engine::InputSystem>();
    input.PointerDown(pointer, point);
    Frames(1);
    input.PointerUp(pointer, point);
    Frames(1);
}

bool Autoplay::Tap(const std::string& target, int index) {
    engine::GameObject* object = Visible(target, index);
    if (!object) return false;
    engine::Log::Info("autoplay: tap {}", Driver::PathOf(*object));
    TapAt(Driver::AimPoint(*object), kMouse);
    return true;
}

void Autoplay::DragBetween(glm::vec2 from, glm::vec2 to) {
    auto& input = world_.GetSystem<engine::InputSystem>();
    input.PointerDown(kMouse, from);
    Frames(1);
    constexpr int kSteps = 12;  // a fifth of a second, as a finger drags
    for (int i = 1; i <= kSteps; ++i) {
        input.PointerMove(kMouse, from + (to - from) * (static_cast<float>(i) / kSteps));
        Frames(1);
    }
    input.PointerUp(kMouse, to);
    Frames(1);
}

void Autoplay::WaitForSceneOtherThan(const std::string& scene, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && Scene() == scene; ++i) Frames(1);
    if (Scene() == scene) throw Stuck{fmt::format("still in scene '{}' after {:.0f} s", scene, seconds)};
}

// ---------------------------------------------------------------------------------------------
// The run

int Autoplay::Run() {
    try {
        double sceneSince = Now(world_);
        std::string lastScene;
        while (settings_.battles == 0 || battlesDone_ < settings_.battles || pending_) {
            const std::string scene = Scene();
            if (scene != lastScene) {
                lastScene = scene;
                sceneSince = Now(world_);
            }
            if (scene == "beingUI") {
                PlayMenu();
            } else if (scene == "teacher") {
                PlayBattle(true);
            } else if (IsBattleScene(scene)) {
                PlayBattle(false);
            } else {
                Frames(10);  // logo and loading screens play by themselves
                if (Now(world_) - sceneSince > kMenuLimitSeconds)
                    throw Stuck{fmt::format("scene '{}' never moved on", scene)};
            }
        }
        return 0;
    } catch (const StopPlaying&) {
        return 0;
    } catch (const Stuck& stuck) {
        std::fprintf(stderr, "autoplay: stuck after %lld battles: %s\n", battlesDone_, stuck.why.c_str());
        return 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Main menu, board and partners

void Autoplay::PlayMenu() {
    Seconds(0.5);  // the menu's own start: panels, the sign-in offer, tutorial prompts
    const double since = Now(world_);
    while (Scene() == "beingUI" && HandleMenuPrompts()) {
        if (Now(world_) - since > kMenuLimitSeconds) throw Stuck{"the main menu's prompts never ended"};
    }
    if (Scene() != "beingUI") return;  // a tutorial step sent the player elsewhere
    PlayBoard();
    PlayPartners();
    if (pending_) WriteLine();
    if (settings_.battles && battlesDone_ >= settings_.battles) return;
    StartBattle();
}

// One prompt, overlay or tutorial step answered; false when the screen asks nothing.
bool Autoplay::HandleMenuPrompts() {
    if (Visible("RewardedVideo")) {  // a video plays: watch it to the end
        Seconds(0.5);
        return true;
    }
    if (Visible("needMoreAdPanel")) {
        // Short of gold where the game insists (the board tutorial's second hero): watch the
        // offered video for gold; when none can be shown, decline and carry on.
        if (!offerVideoTried_ && Tap("needMoreAdPanel/window/GetRequest")) {
            offerVideoTried_ = true;
            Seconds(0.6);
            return true;
        }
        offerVideoTried_ = false;
        Tap("needMoreAdPanel/window/Cancel");
        Seconds(0.4);
        return true;
    }
    offerVideoTried_ = false;
    // Buttons a player answers, most urgent first. Money purchases are always declined.
    static const char* const kAnswers[] = {
        "InterstitialClose",
        "PurchaseCancel",
        "TeacherPanelNewHeroClick",
        "NewHeroPaneClose",
        "AdThreeCancel",
        "TeacherSixButtonClick",
        "TeacherFriendUnlock",
        "TeacherSevenButtonClick",
        "TeacherFishBorn",
        "signPanel/window/commonButton",
        "CancleChallenge",
        "FlyNoGet",
    };
    for (const char* answer : kAnswers) {
        if (Tap(answer)) {
            Seconds(0.4);
            return true;
        }
    }
    if (Visible("signPanel")) {  // the day is taken; the back key closes the calendar
        auto& input = world_.GetSystem<engine::InputSystem>();
        input.KeyDown(engine::Key::Escape);
        Frames(1);
        input.KeyUp(engine::Key::Escape);
        Seconds(0.4);
        return true;
    }
    return false;
}

void Autoplay::PlayBoard() {
    if (!Visible("beginUIParent/UpLvPanel")) {
        if (!Tap("clickButtons1")) return;
        Seconds(0.8);
    }
    for (int step = 0; step < 400 && Scene() == "beingUI"; ++step) {
        if (HandleMenuPrompts()) continue;
        if (!BoardStep()) break;
    }
}

// Merge a pair, else buy, else make room; false when nothing is left to do.
bool Autoplay::BoardStep() {
    const GameDate& data = GameDate::Instance();
    const int topLevel = static_cast<int>(data.heroManager.heroArray.size()) - 1;
    std::map<int, std::vector<engine::GameObject*>> byLevel;
    int tiles = 0;
    for (HeroGrid* grid : world_.FindObjectsOfType<HeroGrid>()) {
        if (grid->lv < 0 || grid->gameObject->tag != FrameWork::tag::heroGrid) continue;
        byLevel[grid->lv].push_back(grid->gameObject);
        ++tiles;
    }
    for (auto& [level, group] : byLevel) {
        if (group.size() < 2 || level >= topLevel) continue;
        DragBetween(Driver::AimPoint(*group[0]), Driver::AimPoint(*group[1]));
        Seconds(0.8);  // the merge shows, the tiles glide to their slots
        return true;
    }
    UpLvPanel* board = world_.FindObjectOfType<UpLvPanel>();
    if (!board) return false;
    if (tiles < kBoardSlots && data.date.goldNum >= board->heroNeedGold) {
        if (!Tap("HeroBorn")) return false;
        Seconds(0.5);
        return true;
    }
    if (tiles < kBoardSlots) return false;
    // A full board without a pair: the lowest hero below the best makes room.
    for (auto& [level, group] : byLevel) {
        if (level >= data.date.maxHeroLv) break;
        engine::GameObject* sell = Visible("deletButton");
        if (!sell) return false;
        DragBetween(Driver::AimPoint(*group[0]), Driver::AimPoint(*sell));
        Seconds(0.6);
        return true;
    }
    return false;
}

void Autoplay::PlayPartners() {
    if (!Visible("beginUIParent/friendPanel")) {
        if (!Tap("clickButtons0")) return;
        Seconds(0.8);
    }
    for (int step = 0; step < 400 && Scene() == "beingUI"; ++step) {
        if (HandleMenuPrompts()) continue;
        if (!PartnerStep()) break;
    }
}

// Pays the cheapest step the player can afford; false when none is.
bool Autoplay::PartnerStep() {
    const GameDate& data = GameDate::Instance();
    const auto* store = world_.services().settings;
    if (!store) return false;
    int best = -1;
    double bestCost = std::numeric_limits<double>::max();
    for (int id = 0; id < data.partners.PartnerCount(); ++id) {
        const std::string& key = data.partners.PartnerReturn(id, 0).partnerNameEng;
        const int level = store->HasKey(key) ? static_cast<int>(store->GetInt(key)) : 0;
        if (level >= 99) continue;
        const Partner& row = data.partners.PartnerReturn(id, level);
        bool affordable = false;
        double cost = row.upgradeCost;
        switch (row.currencyType) {
            case 1:  // the screen pays when the gold is greater than the price
                affordable = data.date.goldNum > row.upgradeCost;
                break;
            case 2:  // videos: only when they cost no time
                affordable = settings_.instantVideos;
                cost = 0;
                break;
            case 3:
                affordable = data.date.diamondNum > row.upgradeCost;
                cost = 0;  // diamonds buy nothing else
                break;
            default:
                break;
        }
        if (affordable && cost < bestCost) {
            best = id;
            bestCost = cost;
        }
    }
    if (best < 0) return false;
    if (!Tap(fmt::format("friendGrids{}/upLvButton", best))) return false;
    Seconds(0.4);
    return true;
}

void Autoplay::StartBattle() {
    for (int attempt = 0; attempt < 5 && Scene() == "beingUI"; ++attempt) {
        if (HandleMenuPrompts()) continue;
        Tap("clickButtons2");  // the fight tab hides the board and partner screens
        Seconds(0.8);
        if (Tap("BeginButtonClick")) {
            WaitForSceneOtherThan("beingUI", 10);
            return;
        }
    }
    if (Scene() == "beingUI") throw Stuck{"the start button of the fight tab cannot be reached"};
}

json Autoplay::PartnersOwned() const {
    json owned = json::array();
    const GameDate& data = GameDate::Instance();
    const auto* store = world_.services().settings;
    if (!store) return owned;
    for (int id = 0; id < data.partners.PartnerCount(); ++id) {
        const std::string& key = data.partners.PartnerReturn(id, 0).partnerNameEng;
        const long long level = store->HasKey(key) ? store->GetInt(key) : 0;
        if (level > 0) owned.push_back({{"id", id}, {"level", level}});
    }
    return owned;
}

std::optional<double> Autoplay::HeroPrice() const {
    if (UpLvPanel* board = world_.FindObjectOfType<UpLvPanel>(true)) return board->heroNeedGold;
    return std::nullopt;
}

void Autoplay::WriteLine() {
    json line = std::move(pending_->line);
    pending_.reset();
    if (auto price = HeroPrice()) line["heroPrice"] = *price;
    // For the soak: what the run holds once the battle is behind it.
    long long objects = 0;
    world_.ForEachInHierarchy([&](engine::GameObject*) { ++objects; });
    line["objects"] = objects;
    if (auto rss = ProcessMemoryKb("VmRSS:")) line["memoryKb"] = *rss;
    if (auto peak = ProcessMemoryKb("VmHWM:")) line["peakMemoryKb"] = *peak;
    if (settings_.recordBattle) line["replay"] = settings_.recordBattle(line.value("battle", 0LL));
    std::ostream& out = settings_.report ? *settings_.report : std::cout;
    out << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out.flush();
}

// ---------------------------------------------------------------------------------------------
// Battle

void Autoplay::PlayBattle(bool tutorial) {
    const std::string scene = Scene();
    Frames(3);  // the controller has reloaded the save record
    const double start = Now(world_);
    const Sys& sys = Sys::Instance();
    const GameDate& data = GameDate::Instance();
    BattleLine battle;
    battle.line["battle"] = battlesDone_ + 1;
    battle.line["stage"] = data.date.nowLv + 1;
    battle.line["heroLevel"] = data.date.maxHeroLv + 1;
    battle.line["partners"] = PartnersOwned();
    bool running = false;  // Sys.endState keeps the last battle's outcome until this one ends
    bool decided = false;
    lastGrenadeAt_ = -100;
    while (Scene() == scene) {
        if (Now(world_) - start > kBattleLimitSeconds)
            throw Stuck{fmt::format("a battle in '{}' lasted more than {:.0f} minutes", scene,
                                    kBattleLimitSeconds / 60)};
        if (sys.fightIsRun) running = true;
        if (tutorial) {
            if (Visible("handBoomButton")) {
                ReleaseStick();
                Tap("handBoomButton");
                continue;
            }
            SteerAndDefend(true);
            Frames(3);
            continue;
        }
        if (running && !decided && !sys.fightIsRun && (sys.endState == 1 || sys.endState == 2)) {
            decided = true;
            ReleaseStick();
            battle.line["outcome"] = sys.endState == 2 ? "win" : "loss";
            battle.line["duration"] = std::round((Now(world_) - start) * 10) / 10;
            battle.line["kills"] = sys.deadEnemyNum;
            battle.line["total"] = FightManager::Instance ? FightManager::Instance->totalEnemyNum : 0;
            size_t pooled = 0;
            for (const auto& [key, waiting] : sys.recyclePool) pooled += waiting.size();
            battle.line["pooled"] = pooled;
        }
        if (decided && Visible("FirstButtonClick")) {
            Tap("FirstButtonClick");
            Seconds(0.4);
            battle.goldBeforeReward = data.date.goldNum;
            Tap(settings_.instantVideos ? "secondButtons1" : "secondButtons0");
            Seconds(0.4);
            battle.line["reward"] = data.date.goldNum - battle.goldBeforeReward;
            battle.line["gold"] = data.date.goldNum;
            battle.line["grenades"] = data.date.handboomNum;
            WaitForSceneOtherThan(scene, 10);
            break;
        }
        if (!decided) SteerAndDefend(false);
        Frames(3);
    }
    ReleaseStick();
    if (!tutorial && battle.line.contains("reward")) {
        ++battlesDone_;
        pending_ = std::move(battle);
    }
}

void Autoplay::SteerAndDefend(bool tutorial) {
    engine::GameObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    bool danger = false;
    world_.ForEachInHierarchy(
        [&](engine::GameObject* g) {
            if (g->tag != FrameWork::tag::enemy || !g->activeInHierarchy()) return;
            auto* walker = g->GetComponent<EnemyMove>();
            if (walker && !walker->beginMove) return;
            glm::vec3 p = g->transform->position();
            float distance = std::hypot(p.x, p.z);
            const float speed = walker ? walker->enemySpeed : 2.0f;
            if (distance < kContactReach + speed * kDangerSeconds) danger = true;
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = g;
            }
        },
        false);
    if (!nearest) return;
    auto& input = world_.GetSystem<engine::InputSystem>();
    const glm::vec2 offset = StickOffsetToward(nearest->transform->position(), kStickReach);
    if (!stickHeld_) {
        // The stick's base lands under the thumb once it has moved past the drag threshold.
        input.PointerDown(kMouse, kStickPress);
        Frames(1);
        input.PointerMove(kMouse, kStickPress + glm::vec2(12, 0));
        Frames(1);
        stickBase_ = kStickPress + glm::vec2(13, 0);
        input.PointerMove(kMouse, stickBase_);
        Frames(1);
        stickHeld_ = true;
    }
    input.PointerMove(kMouse, stickBase_ + offset);
    const Sys& sys = Sys::Instance();
    if (!tutorial && danger && sys.fightIsRun && GameDate::Instance().date.handboomNum > 0 &&
        Now(world_) - lastGrenadeAt_ > kGrenadeCooldown) {
        lastGrenadeAt_ = Now(world_);
        ReleaseStick();  // the thumb leaves the stick for the button
        Tap("AllDestroy");
    }
}

void Autoplay::ReleaseStick() {
    if (!stickHeld_) return;
    stickHeld_ = false;
    auto& input = world_.GetSystem<engine::InputSystem>();
    input.PointerUp(kMouse, stickBase_);
    Frames(1);
}

}  // namespace app
