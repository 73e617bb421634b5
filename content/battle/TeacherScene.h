// The battle tutorial's scene "teacher" (build index 3), where a new player learns to turn,
// burn and throw a grenade before the main menu.
#pragma once

namespace engine {
class World;
}

namespace content::battle {

void RegisterTeacherScene(engine::World& world);

}  // namespace content::battle
