// What the content makes from the packaged stage table: one battle scene per arena the stages
// name (the arena model "ArenaModel/<stageMap>"), in the order the stages first name them, and
// one chapter picture per ten stages (a last chapter may hold fewer). The tutorial fights on
// the first stage's arena. A longer table or a new arena needs no code here.
#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetSource;
}

namespace content {

struct StageManifest {
    std::vector<std::string> arenas;           // battle scene names, first use first
    std::vector<std::string> chapterPictures;  // chapter k's picture, from its first stage

    // The tutorial is fought on the first stage's arena; "" when the table has no stage.
    std::string TutorialArena() const { return arenas.empty() ? std::string() : arenas.front(); }
};

// The template of an arena's model: "fight1" is built from "ArenaModel/fight1".
std::string ArenaModelOf(const std::string& arena);

// Read from the packaged stage table; empty when it cannot be read (its own load says why).
StageManifest ReadStageManifest(const engine::AssetSource* assets);

}  // namespace content
