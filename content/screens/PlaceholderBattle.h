// Stand-in battle scenes "fight1", "fight2" and "fight3" (the stages' stageMap names) until
// the battle is authored: they say which stage is being played and go back to the main menu
// through the loading scene.
#pragma once

namespace engine {
class World;
}

namespace content {

void RegisterPlaceholderBattles(engine::World& world);

}  // namespace content
