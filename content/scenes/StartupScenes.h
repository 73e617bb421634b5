// The start-up scenes ("beginLogo", "beginLoading"), the stand-ins for the main menu and the
// tutorial until their screens are authored, and the battle-parent template "UI/Allparent".
#pragma once

namespace engine {
class World;
}

namespace content {

void RegisterStartupScenes(engine::World& world);

}  // namespace content
