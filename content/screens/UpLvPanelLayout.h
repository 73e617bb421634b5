// The merge board as the studio authored it: the board panel "UI/UpLvPanel", the hero tile
// "UI/heroGrid" and the offer panel "UI/needMoreAdPanel".
#pragma once

namespace engine {
class World;
}

namespace content {

// Registers the board's templates (and the offer panel's) and the development scene.
void RegisterBoardScreens(engine::World& world);

}  // namespace content
