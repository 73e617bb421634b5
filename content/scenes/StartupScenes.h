// The start-up scenes ("beginLogo", "beginLoading"), the stand-in for the tutorial until its
// screen is authored, and the battle-parent template "UI/Allparent".
#pragma once

namespace engine {
class World;
}

namespace content {

void RegisterStartupScenes(engine::World& world);

}  // namespace content
