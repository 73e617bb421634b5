// Replays a parsed automation script against a running world: feeds pointer and key input,
// runs frames, writes prefs, checks expectations and writes dumps. The loop that owns the
// world (headless or desktop) hands in how to run one frame.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "app/Script.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app {

enum class RunOutcome {
    Finished,  // the script ended (or quit) and every expect held
    Failed,    // an expect did not hold, or a line could not be carried out
    Stopped    // the frame runner asked to stop (window closed, frame limit)
};

class Driver {
  public:
    // runFrame advances the world by one frame of the given length (1/60 s unless a `tick`
    // line says otherwise); it returns false to stop the run.
    Driver(engine::World& world, const GameProbe& probe, std::function<bool(double seconds)> runFrame);

    // Runs every command in order; on failure prints "expect failed at line N: ..." (or
    // "script failed at line N: ...") to stderr.
    RunOutcome Run(const Script& script);

    // Every object whose path ends with the target's path, in hierarchy order.
    std::vector<engine::GameObject*> Matches(const Target& target, bool activeOnly) const;
    // The canvas pixel a pointer line aims at for an object.
    static glm::vec2 AimPoint(const engine::GameObject& object);
    static std::string PathOf(const engine::GameObject& object);
    nlohmann::ordered_json Dump() const;

    // Called for each scripted key press after it reached the input system, so the desktop
    // loop can act on the keys the window itself handles (F11 toggles full screen).
    std::function<void(engine::Key)> onKey;
    // A `window WxH` line: the desktop loop reshapes its window; without one the canvas takes
    // the shape directly.
    std::function<void(glm::vec2 size)> onWindow;
    // A `clock` line: the run's calendar clock is set to this many nanoseconds since 1970.
    std::function<void(long long nanoseconds)> onClock;

  private:
    struct Failure {
        bool isExpect;
        std::string message;
    };

    void Execute(const Command& c);
    void ExecuteAtFrame(const Command& c);
    void ExecuteRecordingLine(const Command& c);
    void RunUntilFrame(long long frame, int line);
    void WaitForScene(const std::string& name);
    void EnsureStarted();
    void RunFrames(long long count);
    glm::vec2 Resolve(const Target& target);
    void Glide(int pointer, glm::vec2 to, long long frames);
    void CheckObject(const Command& c);
    void CheckPref(const Command& c);
    void CheckRecord(const Command& c);
    void WriteDump(const std::string& file);
    void Screenshot(const std::string& file);

    engine::World& world_;
    const GameProbe& probe_;
    std::function<bool(double)> runFrame_;
    double frameSeconds_;
    long long frameOrigin_ = 0;  // where `at` starts counting: 0, or the end of the last wait-scene
    // Where each scripted pointer was last put; pointer 0 plays the mouse.
    std::array<glm::vec2, kScriptPointers> pointers_{};
    bool stopped_ = false;
    bool started_ = false;
};

// Compares a found value with an expected one; on a mismatch returns false. Numbers compare
// as numbers (equal within 0.001), other values as text.
bool Compare(const nlohmann::ordered_json& found, const Expected& expected);

}  // namespace app
