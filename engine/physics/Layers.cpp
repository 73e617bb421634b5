/*
 * Keeps layer names in one process-wide table indexed by layer, which lookups scan.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {

namespace {

std::array<std::string, Layers::kCount>& Names() {
    // Built on first use, so other static initialisers can already call in.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would match one.
    if (name.empty()) return -1;
    // If layers share a name, the lowest wins.
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void Layers::Reset() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}

}  // namespace engine
