// The autoplay player: a simple, honest player that plays the game only through the input a
// player has (taps on widgets it sees, drags on the board, the joystick in battle) and writes
// one JSON line per battle. Used to watch the game play itself, to soak it for hours, and to
// measure its balance.
//
// Between battles it buys heroes with its gold, merges every pair it can, sells a straggler
// when the board is full, levels the partners it can afford, and starts the next battle. In
// battle it turns toward the nearest walking enemy and throws a grenade when an enemy comes
// too close and one is left. On the game-over screen it collects its reward, or watches the
// video when videos are paid at once. It follows the tutorial prompts it meets on the way.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "app/Driver.h"
#include "app/GameProbe.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

struct AutoplaySettings {
    long long battles = 0;       // stop after this many battles; 0 plays until stopped
    bool instantVideos = false;  // the advertising stand-in pays videos at once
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
};

}  // namespace app
