// The holder of the save record and the design tables, created on first access and kept for
// the run. The record is written to the settings store as indented JSON after every change;
// currencies and the score change only through DateNumChange, which saves and tells the
// header through the bus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "game/data/Date.h"
#include "game/data/Enemys.h"
#include "game/data/HeroManager.h"
#include "game/data/KindTables.h"
#include "game/data/Partners.h"
#include "game/data/Shops.h"
#include "game/data/Stages.h"
#include "game/data/TranslationManager.h"

class GameDate {
  public:
    // Where an unreadable record is kept, so a damaged save can still be looked at or mended.
    static constexpr const char* kUnreadableKey = "playGameDatekeepStr.unreadable";

    static GameDate& Instance();
    // Drops the holder; for a program (or test) that starts a new world.
    static void ResetInstance();

    Date date;
    HeroManager heroManager;
    TranslationManager translationManager;
    Partners partners;
    Stages stages;
    Enemys enemys;
    Shops shops;
    KindTableSet kinds;
    Stage stage;  // the row of date.nowLv, clamped to the table

    // (Re)reads the record, the tables and the current stage. A store holding nothing of the
    // game is a first launch: the initialisation runs instead and no tables load. A record that
    // is missing beside other keys, unreadable, empty or not text starts afresh from the
    // defaults; a field that cannot be read (null, the wrong kind) takes its default alone. The
    // rest of the save is always kept.
    void LoadInfor();
    // First launch: wipes the store (all but the telemetry still to send), fills in the device
    // facts and language, saves.
    void InitDate();
    void SaveInfor();
    // Loads the translation table if it is not loaded yet (a first launch loads no tables), for
    // texts shown before the first screen reloads the record.
    void EnsureTranslations();
    // type 0 gold += dnum, 1 score += num, 2 diamonds += dnum, 3 grenades += num; others nothing.
    void DateNumChange(int type, int num, double dnum);

    // One player action, one save: every key written while the returned scope lives (the
    // record, the board, counts, times) reaches the store in a single transaction when the
    // outermost scope ends, so a crash leaves the state from before the action or after it,
    // never part of it. Scopes nest (an inner one joins the outer). Without a store it does
    // nothing.
    //   {
    //       auto batch = GameDate::BeginBatch();
    //       GameDate::Instance().DateNumChange(0, 0, -price);
    //       store->SetString(KeepString::gridInforStr, board);
    //   }  // both saved together here
    [[nodiscard]] static engine::SettingsStore::Batch BeginBatch();

    // The current world's settings store, where the record and every other key is kept; null
    // when there is no world or it has no store, and callers then save nothing.
    static engine::SettingsStore* Store();

    // The first design table that could not be loaded ("Configs/Hero.json: ..."), empty when all
    // loaded. The program stops start-up with this message.
    static const std::string& loadError();
    static void ReportLoadError(const std::string& message);

  private:
    GameDate() = default;
    static std::unique_ptr<GameDate>& Slot();
    static std::string& LoadErrorSlot();
    void SetAsideUnreadableRecord(engine::SettingsStore& store, const std::string& text,
                                  const std::string& why);
    void ResetUnreadableFields(engine::SettingsStore& store, const std::string& text,
                               const std::vector<std::string>& reset);
    void StartRecordAfresh();
    void KeepInRange(engine::SettingsStore& store);
    void CheckBattleScenes();
    // Loads the kind tables and checks every id the other tables name has its kind.
    void LoadKinds(const engine::AssetSource* assets);
    void FillDeviceFacts();
    void LoadTables();

    std::string recordText_;  // the record's text, rewritten in place at every save
};
