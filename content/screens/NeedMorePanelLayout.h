// The offer panel for missing gold or grenades, "UI/needMoreAdPanel".
#pragma once

namespace engine {
class World;
}

namespace content {

void RegisterNeedMorePanel(engine::World& world);

}  // namespace content
