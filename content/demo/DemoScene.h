// A small scene for trying the program and its automation driver: a button that counts its
// clicks (kept in the settings store), a handle that follows a drag, a row of dots and a body
// moving in a circle. It is registered after the game's scenes, never as the first one, with
// an "empty" scene beside it (a camera over nothing, for benchmarks).
#pragma once

#include <string>

namespace engine {
class World;
}

namespace content::demo {

inline constexpr const char* kClicksKey = "demoClicks";

// The counter label reads "点击 N".
std::string CounterLabel(long long clicks);

void Register(engine::World& world);

}  // namespace content::demo
