// The save holder: reading, first-launch set-up, saving and currency changes.
#include "game/data/GameDate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameEvents.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/data/DesignTable.h"
#include "game/data/KeepString.h"
#include "game/data/SaveNotice.h"

namespace {

// Loads one table into `into`; the first failure is remembered for the program to report.
template <class Table>
void LoadInto(Table& into, const engine::AssetSource* assets) {
    if (!assets) {
        GameDate::ReportLoadError(game::TableFileName(Table::assetPath) +
                                  ": no packaged assets to read from");
        return;
    }
    auto result = game::LoadTable<Table>(*assets);
    if (!result.Ok()) {
        engine::Log::Error("{}", result.error);
        GameDate::ReportLoadError(result.error);
        return;
    }
    into = std::move(*result.value);
}

}  // namespace

std::unique_ptr<GameDate>& GameDate::Slot() {
    static std::unique_ptr<GameDate> instance;
    return instance;
}

std::string& GameDate::LoadErrorSlot() {
    static std::string error;
    return error;
}

GameDate& GameDate::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Stored before loading: the first-launch path reaches back for the holder.
        slot.reset(new GameDate());
        // A save the file refuses stays in memory and is retried; the player hears of it once.
        if (engine::SettingsStore* store = Store())
            store->SetWriteFailureHandler(
                [](const std::string&) { SaveNotice::Post(SaveNotice::kWriteFailed); });
        slot->LoadInfor();
    }
    return *slot;
}

void GameDate::ResetInstance() {
    Slot().reset();
    LoadErrorSlot().clear();
    SaveNotice::Reset();
}

const std::string& GameDate::loadError() {
    return LoadErrorSlot();
}

void GameDate::ReportLoadError(const std::string& message) {
    if (LoadErrorSlot().empty()) LoadErrorSlot() = message;
}

namespace {

// True when the store holds anything of the player's game: then a missing record is a damaged
// save, not a first launch, and nothing may be wiped.
bool HoldsGameKeys(const engine::SettingsStore& store) {
    for (const std::string& key : store.Keys())
        if (!KeepString::IsTelemetryKey(key)) return true;
    return false;
}

}  // namespace

void GameDate::LoadInfor() {
    engine::SettingsStore* store = Store();
    if (!store || (!store->HasKey(KeepString::keepStr) && !HoldsGameKeys(*store))) {
        InitDate();
        // The first screens (the loading screen among them) already speak the language the
        // device chose, before any controller has reloaded the tables.
        LoadTables();
        return;
    }
    if (!store->HasKey(KeepString::keepStr)) {
        engine::Log::Error(
            "the save record is missing while other saved keys are present; the record starts "
            "afresh and the rest is kept");
        StartRecordAfresh();
    } else if (store->IsInt(KeepString::keepStr)) {
        SetAsideUnreadableRecord(*store, std::to_string(store->GetInt(KeepString::keepStr)),
                                 "an integer where the record's text belongs");
    } else if (const std::string text = store->GetString(KeepString::keepStr); text.empty()) {
        SetAsideUnreadableRecord(*store, text, "empty text");
    } else {
        std::vector<std::string> reset;
        auto parsed = Date::FromStoredJson(text, &reset);
        if (!parsed.Ok()) {
            SetAsideUnreadableRecord(*store, text, parsed.error);
        } else {
            date = std::move(*parsed.value);
            if (!reset.empty()) ResetUnreadableFields(*store, text, reset);
        }
    }
    date.nowGoldNum = 0;
    LoadTables();
    KeepInRange(*store);
}

namespace {

template <class T>
bool Clamp(T& value, T lo, T hi) {
    const T kept = std::isfinite(static_cast<double>(value)) ? std::clamp(value, lo, hi) : lo;
    if (kept == value) return false;
    value = kept;
    return true;
}

bool ClampStoredInt(engine::SettingsStore& store, const std::string& key, int64_t lo, int64_t hi) {
    if (!store.IsInt(key)) return false;
    const int64_t value = store.GetInt(key);
    if (value >= lo && value <= hi) return false;
    store.SetInt(key, std::clamp(value, lo, hi));
    return true;
}

// Far beyond anything play reaches, far from overflowing what is computed from them.
constexpr double kMostCurrency = Date::kMostCurrency;
constexpr int kMostCount = 1'000'000'000;
constexpr int64_t kMostBought = 1'000'000;  // purchases at one level; the price grows with it

}  // namespace

// Stored numbers come from a file anyone can edit: each is brought into the range the game
// computes with (levels and stages to the tables, counts and currencies non-negative), so none
// reaches arithmetic that overflows. What changed is saved at once, in one go.
void GameDate::KeepInRange(engine::SettingsStore& store) {
    auto batch = BeginBatch();
    bool changed = false;
    const int lastStage = static_cast<int>(stages.stageArray.size()) - 1;
    const int topHero = static_cast<int>(heroManager.heroArray.size()) - 1;
    changed |= Clamp(date.goldNum, 0.0, kMostCurrency);
    changed |= Clamp(date.diamondNum, 0.0, kMostCurrency);
    if (lastStage >= 0) {  // a table that failed to load gives no range: the game stops anyway
        changed |= Clamp(date.nowLv, 0, lastStage);
        changed |= Clamp(date.maxLv, 0, lastStage);
    }
    changed |= Clamp(date.nowScore, 0, kMostCount);
    changed |= Clamp(date.maxScore, 0, kMostCount);
    if (topHero >= 0) {
        changed |= Clamp(date.chooseHeroLvNum, 0, topHero);
        changed |= Clamp(date.maxHeroLv, 0, topHero);
    }
    changed |= Clamp(date.fightNum, 0, kMostCount);
    changed |= Clamp(date.handboomNum, 0, kMostCount);
    changed |= Clamp(date.newHandTeacherNum, 0, 7);
    changed |= Clamp(date.language, 1, 2);
    changed |= Clamp(date.music, 0, 1);
    changed |= Clamp(date.se, 0, 1);  // 2 only while a battle pre-fills; a run killed then left it
    for (int* other : {&date.getRewardDay, &date.chooseHeadImageNum, &date.lifeNum, &date.airSupNum})
        changed |= Clamp(*other, 0, kMostCount);
    if (changed) {
        engine::Log::Error("the save record held numbers out of range; they were brought into range");
        SaveInfor();
    }

    for (size_t level = 0; level < heroManager.heroArray.size(); ++level)
        ClampStoredInt(store, KeepString::heroUpStr + std::to_string(level), 0, kMostBought);
    ClampStoredInt(store, KeepString::signNumStr, 0, 7);
    std::set<std::string> partnerKeys;
    for (const Partner& row : partners.partnerArray) partnerKeys.insert(row.partnerNameEng);
    for (const std::string& key : store.Keys()) {
        if (partnerKeys.count(key)) {
            ClampStoredInt(store, key, 0, Partners::levelsPerPartner);
        } else if (key.find(KeepString::shopStr) != std::string::npos ||
                   key.find(KeepString::flyGiftStr) != std::string::npos) {
            ClampStoredInt(store, key, 0, kMostCount);  // daily video and gift counts (times are text)
        } else {
            // Videos watched toward a partner's next level: its name, then the level.
            for (const std::string& name : partnerKeys)
                if (key.size() > name.size() && key.compare(0, name.size(), name) == 0 &&
                    std::isdigit(static_cast<unsigned char>(key[name.size()])))
                    ClampStoredInt(store, key, 0, kMostCount);
        }
    }
}

// A damaged record must not cost the player the rest of the save (board, partners, sign-in):
// only the record starts again from its defaults, and the unreadable text is kept.
void GameDate::SetAsideUnreadableRecord(engine::SettingsStore& store, const std::string& text,
                                        const std::string& why) {
    engine::Log::Error(
        "the save record cannot be read ({}); it is kept under \"{}\" and the record starts afresh", why,
        kUnreadableKey);
    auto batch = BeginBatch();
    store.SetString(kUnreadableKey, text);
    StartRecordAfresh();
}

// One unreadable value (a null where gold belongs) costs the player that field, not the record:
// the field takes its default, the stored text is kept as it was for a look, and the mended
// record is saved.
void GameDate::ResetUnreadableFields(engine::SettingsStore& store, const std::string& text,
                                     const std::vector<std::string>& reset) {
    std::string fields;
    for (const std::string& problem : reset) fields += (fields.empty() ? "" : "; ") + problem;
    engine::Log::Error(
        "the save record has fields that cannot be read ({}); they take their defaults, the text is "
        "kept under \"{}\"",
        fields, kUnreadableKey);
    auto batch = BeginBatch();
    store.SetString(kUnreadableKey, text);
    SaveInfor();
}

void GameDate::StartRecordAfresh() {
    date = Date{};
    FillDeviceFacts();
    SaveInfor();
}

// A stage naming a battle scene the game does not have would hang on the loading screen.
void GameDate::CheckBattleScenes() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world || stages.stageArray.empty()) return;
    std::set<std::string> scenes;
    for (int index = 0;; ++index) {
        std::string name = world->SceneNameAt(index);
        if (name.empty()) break;
        scenes.insert(std::move(name));
    }
    if (scenes.empty()) return;  // a world without scenes (a test) has nothing to check against
    if (std::string wrong = Stages::CheckScenes(stages, scenes); !wrong.empty()) {
        const std::string message = game::TableFileName(Stages::assetPath) + ": " + wrong;
        engine::Log::Error("{}", message);
        ReportLoadError(message);
        stages = Stages{};
    }
}

void GameDate::EnsureTranslations() {
    if (!translationManager.translationArray.empty()) return;
    if (const engine::AssetSource* assets = engine::CurrentServices().assets)
        LoadInto(translationManager, assets);
}

void GameDate::LoadTables() {
    const engine::AssetSource* assets = engine::CurrentServices().assets;
    LoadInto(heroManager, assets);
    LoadInto(translationManager, assets);
    LoadInto(partners, assets);
    LoadInto(stages, assets);
    CheckBattleScenes();
    if (!stages.stageArray.empty()) {
        const int last = static_cast<int>(stages.stageArray.size()) - 1;
        stage = stages.stageArray[static_cast<size_t>(std::clamp(date.nowLv, 0, last))];
    }
    LoadInto(enemys, assets);
    LoadInto(shops, assets);
    LoadKinds(assets);
}

void GameDate::LoadKinds(const engine::AssetSource* assets) {
    LoadInto(kinds.specials, assets);
    LoadInto(kinds.bosses, assets);
    LoadInto(kinds.guns, assets);
    LoadInto(kinds.partners, assets);
    if (!assets) return;
    std::string fault = kinds.specials.CountMembers(*assets);
    if (fault.empty()) fault = game::CheckKindIds(stages, heroManager, partners, kinds);
    if (fault.empty()) return;
    engine::Log::Error("{}", fault);
    ReportLoadError(fault);
}

void GameDate::InitDate() {
    engine::Log::Info("no save record: clearing all data");
    auto batch = BeginBatch();
    if (engine::SettingsStore* store = Store()) {
        for (const std::string& key : store->Keys())
            if (!KeepString::IsTelemetryKey(key)) store->DeleteKey(key);
    }
    FillDeviceFacts();
    SaveInfor();
    // Told inside the batch: whatever a listener keeps (the device's sign-up report) is saved
    // with the new record or not at all.
    FrameWork::GameEvents::Raise(FrameWork::GameEvent::FirstLaunch);
}

void GameDate::FillDeviceFacts() {
    engine::IDeviceInfo* device = engine::CurrentServices().device;
    if (device && date.UUID.empty()) date.UUID = device->UniqueId();
    if (device && date.Country.empty()) date.Country = device->CountryCode();
    Sys::Instance().NationTest(date);
}

void GameDate::SaveInfor() {
    engine::SettingsStore* store = Store();
    if (!store) return;
    date.WriteJson(recordText_);
    store->SetString(KeepString::keepStr, recordText_);
    engine::Log::Info("保存成功");
}

engine::SettingsStore* GameDate::Store() {
    return engine::CurrentServices().settings;
}

engine::SettingsStore::Batch GameDate::BeginBatch() {
    return engine::SettingsStore::Batch(Store());
}

namespace {

// A currency stays a finite number within what the record keeps, whatever amount a caller
// computed: a non-finite one would be saved as null and cost the player the record.
void AddCurrency(double& currency, double amount) {
    if (!std::isfinite(amount)) {
        engine::Log::Error("a currency change of {} was ignored", amount);
        return;
    }
    currency = std::clamp(currency + amount, -Date::kMostCurrency, Date::kMostCurrency);
}

}  // namespace

void GameDate::DateNumChange(int type, int num, double dnum) {
    FrameWork::MessageName posted;
    switch (type) {
        case 0:
            AddCurrency(date.goldNum, dnum);
            posted = FrameWork::msg::headInforRead;
            break;
        case 1:
            date.nowScore += num;
            posted = FrameWork::msg::scoreChange;
            break;
        case 2:
            AddCurrency(date.diamondNum, dnum);
            posted = FrameWork::msg::headInforRead;
            break;
        case 3:
            date.handboomNum += num;
            posted = FrameWork::msg::headInforRead;
            break;
        default:
            return;
    }
    SaveInfor();
    FrameWork::cmessage_center::Post(posted);
}
