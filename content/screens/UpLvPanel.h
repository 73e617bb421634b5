// The merge board as the studio authored it: the board panel "UI/UpLvPanel", the hero tile
// "UI/heroGrid", the offer panel "UI/needMoreAdPanel", and a small development scene
// "UpLvPanelTest" that opens the board from a bar button as the main menu does.
#pragma once

namespace engine {
class World;
}

namespace content {

// Registers the board's templates (and the offer panel's) and the development scene.
void RegisterBoardScreens(engine::World& world);

}  // namespace content
