// Named layers, 0 to 31. Layer 0 is "Default"; the game names the others once at start-up
// and refers to them by name (prefabs, queries, the collision matrix of PhysicsWorld).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    static void SetName(int layer, std::string name);
    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // Forgets every name but "Default" (tests).
    static void Reset();
};

}  // namespace engine
