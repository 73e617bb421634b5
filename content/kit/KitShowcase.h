// "kitShowcase": a development scene that stands the kit's models in an arena, each in a
// different animation state, with a strip of the kit's sprites over it.
#pragma once

namespace engine {
class World;
}

namespace content::kit {

inline constexpr const char* kShowcaseScene = "kitShowcase";
inline constexpr int kShowcaseBuildIndex = 101;
// "kitHeroes": the 36 heroes in rows of six.
inline constexpr const char* kHeroGridScene = "kitHeroes";

void RegisterShowcase(engine::World& world);

}  // namespace content::kit
