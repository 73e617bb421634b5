// The arenas and chapter pictures the stage table names.
#include "content/scenes/StageManifest.h"

#include <algorithm>

#include "game/data/DesignTable.h"
#include "game/data/Stages.h"

namespace content {

std::string ArenaModelOf(const std::string& arena) {
    return "ArenaModel/" + arena;
}

StageManifest ReadStageManifest(const engine::AssetSource* assets) {
    StageManifest manifest;
    if (!assets) return manifest;
    auto stages = game::LoadTable<Stages>(*assets);
    if (!stages.Ok()) return manifest;
    const std::vector<Stage>& rows = stages.value->stageArray;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& arena = rows[i].stageMap;
        // The search keeps each arena once, in the order first met: maps a, b, a give a, b.
        // TutorialArena() depends on that order, since it takes the front entry as the first
        // stage's arena.
        if (std::find(manifest.arenas.begin(), manifest.arenas.end(), arena) == manifest.arenas.end())
            manifest.arenas.push_back(arena);
        // With ten stages per chapter, 23 rows add pictures at rows 0, 10 and 20.
        if (i % Stages::stagesPerChapter == 0) manifest.chapterPictures.push_back(rows[i].chapterId);
    }
    return manifest;
}

}  // namespace content
