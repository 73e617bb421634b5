// What a battle scene's builder hands to the pieces that join it: the player's side (gunner,
// joystick, guns, pause panel) and the partners' side (partner slots). Each piece is authored in
// its own file so the scene builder stays a short list of calls.
#pragma once

#include <string>

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace content::battle {

struct BattleSceneParts {
    std::string sceneName;                  // "fight1", "fight2" or "fight3"
    engine::Transform* hud = nullptr;       // the head-up display's full-screen canvas root
    engine::Transform* uiParent = nullptr;  // where the game-over and offer panels open
    engine::Transform* world = nullptr;     // root of the arena's 3D objects (gunner at the origin)
};

// The gunner's side of a battle scene: joystick area under `hud`, keyboard turning, pause panel.
void BuildPlayerSide(engine::World& world, const BattleSceneParts& parts);

// One slot per partner of the table around the gunner.
void BuildPartnerSide(engine::World& world, const BattleSceneParts& parts);

}  // namespace content::battle
