// The game's scenes: the build index each is registered under and the name it is loaded by.
// The scene builders register these and the screens load them, so both ends agree.
#pragma once

#include <string>
#include <string_view>

namespace FrameWork {

struct SceneName {
    int index;
    std::string_view name;

    std::string copy() const { return std::string(name); }
    friend bool operator==(const std::string& s, const SceneName& n) { return s == n.name; }
};

namespace scene {

inline constexpr SceneName beginLogo{0, "beginLogo"};        // the studio logo while content loads
inline constexpr SceneName beginLoading{1, "beginLoading"};  // the loading bar before each scene
inline constexpr SceneName beingUI{2, "beingUI"};            // the main menu
inline constexpr SceneName teacher{3, "teacher"};            // the battle tutorial
// The battles "fight1".."fightN" follow from here, in stage-map order.
inline constexpr int kFirstBattleIndex = 4;

// Scenes outside the game itself: the engine demo, the content kit's showcases and an empty one.
inline constexpr SceneName demo{100, "demo"};
inline constexpr SceneName kitShowcase{101, "kitShowcase"};
inline constexpr SceneName kitHeroes{102, "kitHeroes"};
// A camera over nothing: what the renderer and the booted game cost before anything is drawn.
inline constexpr SceneName empty{103, "empty"};

}  // namespace scene
}  // namespace FrameWork
