// The autoplay player: a simple, honest player that plays the game only through the input a
// player has (taps on widgets it sees, drags on the board, the joystick in battle) and writes
// one JSON line per battle. Used to watch the game play itself, to soak it for hours, and to
// measure its balance.
//
// Between battles it buys heroes with up to 70 % of its gold, merges every pair it can, sells
// a straggler when the board is full, levels the partners it can afford with the rest, and
// starts the next battle. In
// battle it turns toward the nearest walking enemy and throws a grenade when an enemy comes
// too close and one is left. The human profile (--skill human) looks again only every quarter
// of a second, aims a few degrees off, turns the stick no faster than a thumb sweeps it, and
// keeps its grenades for a crowd at close range. On the game-over screen it collects its reward, or watches
// the video when videos are paid at once. It follows the tutorial prompts it meets on the way.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "app/Driver.h"
#include "app/GameProbe.h"
#include "app/Options.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

struct AutoplaySettings {
    long long battles = 0;       // stop after this many battles; 0 plays until stopped
    bool instantVideos = false;  // the advertising stand-in pays videos at once
    AutoplaySkill skill = AutoplaySkill::Perfect;
    unsigned long long seed = 0;  // the human's aim errors; the game's own random source is apart
    std::ostream* report = nullptr;
    // With --record: writes the battle just reported as a script and returns its file, which
    // the report line names ("replay").
    std::function<std::string(long long battle)> recordBattle;
};

class Autoplay {
  public:
    // runFrame advances the world by one frame; it returns false to stop the run.
    Autoplay(engine::World& world, const GameProbe& probe, std::function<bool()> runFrame,
             AutoplaySettings settings);

    // Plays until the battles are done or the frame runner stops. Returns 0, or 1 after
    // printing why the player got stuck.
    int Run();

    // The joystick offset that turns the gunner at the origin toward a point of the ground:
    // the stick maps screen x to world x and screen y to world z.
    static glm::vec2 StickOffsetToward(glm::vec3 target, float radius);

    // The stick direction (radians on the ground, x toward z) a thumb reaches from `from`
    // toward `to` within `seconds`, turning the short way at most `radiansPerSecond`.
    static float ThumbToward(float from, float to, float seconds, float radiansPerSecond);

  private:
    struct StopPlaying {};
    struct Stuck {
        std::string why;
    };
    struct BattleLine {
        nlohmann::ordered_json line;
        double goldBeforeReward = 0;
    };

    // Input, only what a player could do.
    void Frames(int count);
    void Seconds(double seconds);
    engine::GameObject* Visible(const std::string& target, int index = 0) const;
    bool Tap(const std::string& target, int index = 0);
    void TapAt(glm::vec2 point, int pointer);
    void DragBetween(glm::vec2 from, glm::vec2 to);
    std::string Scene() const;

    // What the player plays.
    void PlayMenu();
    bool HandleMenuPrompts();
    void PlayBoard();
    bool BoardStep();
    void PlayPartners();
    bool PartnerStep();
    void StartBattle();
    void PlayBattle(bool tutorial);
    void SteerAndDefend(bool tutorial);
    struct Sight {
        engine::GameObject* nearest = nullptr;
        // The human's pick: of the enemies about as near as the nearest, the one closest to
        // where its thumb points, so that it sweeps a ring instead of jumping across it.
        engine::GameObject* nextInSweep = nullptr;
        bool danger = false;  // an enemy reaches the gunner within moments
        int crowd = 0;        // enemies close enough that a grenade is worth it
    };
    Sight LookAround(std::optional<float> aim) const;
    glm::vec2 HumanStick(const Sight& sight, bool& throwGrenade);
    void HoldStick(glm::vec2 offset);
    void ReleaseStick();
    void WaitForSceneOtherThan(const std::string& scene, double seconds);

    nlohmann::ordered_json PartnersOwned() const;
    std::optional<double> HeroPrice() const;
    void WriteLine();

    engine::World& world_;
    const GameProbe& probe_;
    std::function<bool()> runFrame_;
    AutoplaySettings settings_;
    Driver finder_;  // finds widgets the way scripts name them

    long long battlesDone_ = 0;
    std::optional<BattleLine> pending_;  // the battle whose line waits for the board phase
    bool stickHeld_ = false;
    glm::vec2 stickBase_{0};
    double lastGrenadeAt_ = -100;
    bool offerVideoTried_ = false;
    double boardGoldAtStart_ = 0;

    // The human profile: what it saw when it last looked, and where its thumb points.
    std::mt19937_64 hand_;
    double nextLookAt_ = 0;
    double lastThumbAt_ = 0;
    std::optional<float> wantedAim_;  // radians on the ground, error included
    std::optional<float> thumbAim_;
    bool crowdSeen_ = false;
};

}  // namespace app
