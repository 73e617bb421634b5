// The battle scenes "fight1", "fight2" and "fight3" (the stages' stageMap names) and the
// templates the battle flow spawns: the ordinary enemy, its bar, the hit, death and appearance
// effects, the grenade blast and the game-over panel.
#pragma once

namespace engine {
class World;
}

namespace content::battle {

void RegisterBattleScenes(engine::World& world);

}  // namespace content::battle
