/*
 * Clears the game's long-lived singletons, applies the launch settings and fills the probe that
 * the automation driver reads. The probe's functions capture no world: the stored-record reader
 * and the pre-dump step look up the current one at each call and do nothing further when there is
 * none. The other functions pass the game's load error, the save notices and the quit signal
 * through static calls.
 */
#include "app/GameWiring.h"

#include <nlohmann/json.hpp>

#include "content/kit/ModelPoser.h"
#include "engine/assets/AuthoredJson.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Manager.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/data/SaveNotice.h"
#include "game/services/Net_http.h"

namespace app {

namespace {

nlohmann::ordered_json SharedBattleFields() {
    const Sys& sys = Sys::Instance();
    nlohmann::ordered_json fields;
    fields["fightIsRun"] = sys.fightIsRun;
    fields["deadEnemyNum"] = sys.deadEnemyNum;
    fields["endState"] = sys.endState;
    fields["attackType"] = sys.attackType;
    fields["bulletDamage"] = sys.bulletDamage;
    fields["enemyHp"] = sys.enemyHp;
    fields["showInforStr"] = sys.showInforStr;
    fields["sceneName"] = sys.sceneName;
    return fields;
}

// The record as stored, not the copy in memory: scripts check what a restart would find.
nlohmann::ordered_json StoredRecord() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::SettingsStore* store = world ? world->services().settings : nullptr;
    // The nullptr turns into a JSON null, the one answer for no world, no settings store and no
    // saved key.
    if (!store || !store->HasKey(KeepString::keepStr)) return nullptr;
    engine::JsonReadResult read = engine::ReadAuthoredJson(store->GetString(KeepString::keepStr), "");
    // Text that does not parse also gives JSON null, so a reader sees a malformed record just as
    // it sees an absent one.
    return read.ok() ? std::move(*read.value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

void WireGame(const Options& options, GameProbe& probe) {
    FrameWork::Manager::ResetForNewWorld();
    Sys::ResetInstance();
    GameDate::ResetInstance();
    // An empty URL leaves the base address as it was.
    if (!options.game.telemetryUrl.empty()) Net_http::defaultBaseUrl = options.game.telemetryUrl;
    probe.sharedFields = SharedBattleFields;
    probe.saveRecord = StoredRecord;
    probe.beforeDump = [] {
        if (const engine::World* world = engine::World::CurrentOrNull())
            content::kit::PoseModelsLeftForDrawing(*world);
    };
}

std::string GameStartFailure() {
    return GameDate::loadError();
}

void TellStoreRecovered() {
    SaveNotice::Post(SaveNotice::kStoreRecovered);
}

void TellStoreNotKept() {
    SaveNotice::Post(SaveNotice::kNotKept);
}

void TellStoreRolledBack() {
    SaveNotice::Post(SaveNotice::kRolledBack);
}

void UnwireGame() {
    FrameWork::Manager::ApplicationQuit();
}

}  // namespace app
