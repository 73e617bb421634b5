// The battle scenes "fight1", "fight2" and "fight3" (the stages' stageMap names) and the
// templates the battle flow spawns: the ordinary enemy, its bar, the hit, death and appearance
// effects, the grenade blast and the game-over panel.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content::battle {

void RegisterBattleScenes(engine::World& world);

// The battle camera with its opening flight (which posts "beingAttack"), its shake and the
// full-screen flash; the battle tutorial films its field with it too.
engine::GameObject* BuildBattleCamera(engine::World& world);

}  // namespace content::battle
