#include "content/Content.h"

#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
    (void)world;
    // One line per content module, in dependency order.
}

}  // namespace content
