// Registers everything the studio authored (scenes, templates, models, effects, sprites and
// sounds) with a world. Each content module has its own Register function; this file lists them.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace content {

// Registers every scene and template, then reads and checks the prefab files. Safe to call
// once per world.
void RegisterAll(engine::World& world);

// Faults in the authored files met since the last RegisterAll began (effect and prefab
// files), each naming its file and field. The program does not start while there are any.
const std::vector<std::string>& LoadErrors();
void ReportLoadError(std::string error);

}  // namespace content
