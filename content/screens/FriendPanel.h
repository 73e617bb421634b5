// The partner screen as the studio authored it: the panel "UI/friendPanel" that the main menu
// opens from its partners button.
#pragma once

namespace engine {
class World;
}

namespace content {

// Registers the partner screen's template and its development scene.
void RegisterFriendPanel(engine::World& world);

}  // namespace content
