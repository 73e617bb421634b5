#include "content/Content.h"

#include "content/battle/BattleScenes.h"
#include "content/demo/DemoScene.h"
#include "content/kit/Kit.h"
#include "content/scenes/StartupScenes.h"
#include "content/screens/FriendPanel.h"
#include "content/screens/MainScene.h"
#include "content/screens/MenuPanels.h"
#include "content/screens/UpLvPanel.h"
#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
    // One line per content module: models, sprites and sounds first, then the screens.
    kit::Register(world);
    demo::Register(world);
    RegisterMainScene(world);
    RegisterStartupScenes(world);
    RegisterMenuPanels(world);
    RegisterBoardScreens(world);
    RegisterFriendPanel(world);
    battle::RegisterBattleScenes(world);
}

}  // namespace content
