/*
 * Fills a world with the game's content in one pass. RegisterAll empties a shared error list,
 * applies the layers, runs the modules' registrations in a fixed order and loads the prefab files
 * last. Faults reported through ReportLoadError, from a module or from the prefab loader, are
 * logged and kept in that list, which LoadErrors exposes.
 */
#include "content/Content.h"

#include "content/battle/BattleScenes.h"
#include "content/battle/TeacherScene.h"
#include "content/demo/DemoScene.h"
#include "content/kit/Kit.h"
#include "content/scenes/StartupScenes.h"
#include "content/screens/FriendPanel.h"
#include "content/screens/MainScene.h"
#include "content/screens/MenuPanels.h"
#include "content/screens/UpLvPanelLayout.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/BossComponents.h"
#include "game/battle/enemies/EnemyComponents.h"
#include "game/battle/player/PlayerComponents.h"
#include "game/core/GameLayers.h"

namespace content {

namespace {

// A function-local static is built on first use, so a report works whatever the order in which
// other statics are built.
std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
}

void LoadPrefabs(engine::World& world) {
    const engine::AssetSource* assets = world.services().assets;
    if (!assets) {
        engine::Log::Warn("prefabs: no asset source, no prefab templates registered");
        return;
    }
    for (std::string& error : engine::PrefabLoader::LoadAll(world, *assets).errors)
        ReportLoadError(std::move(error));
}

}  // namespace

const std::vector<std::string>& LoadErrors() {
    return Errors();
}

void ReportLoadError(std::string error) {
    // Logged before the move below, which leaves the string's content unspecified.
    engine::Log::Error("{}", error);
    Errors().push_back(std::move(error));
}

void RegisterAll(engine::World& world) {
    // Cleared before the registrations, since they may already report faults that have to survive
    // this call.
    Errors().clear();
    ApplyGameLayers(world);
    // One line per content module: models, sprites and sounds first, then the screens.
    kit::Register(world);
    demo::Register(world);
    RegisterMainScene(world);
    RegisterStartupScenes(world);
    RegisterMenuPanels(world);
    RegisterBoardScreens(world);
    RegisterFriendPanel(world);
    RegisterPlayerComponents();
    RegisterEnemyComponents();
    RegisterBossComponents();
    battle::RegisterBattleScenes(world);
    battle::RegisterTeacherScene(world);
    // The game's component readers are registered above; the prefabs that use them come last.
    LoadPrefabs(world);
}

}  // namespace content
