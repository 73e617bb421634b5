// Numbers from outside the program: design-table numbers outside the game's ranges are refused
// like malformed tables, and stored numbers (the record, the board, counts, partner levels) are
// brought into range on load, so none reaches arithmetic that overflows.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/data/DesignTable.h"
#include "tests/game/BoardFixture.h"

namespace {

namespace fs = std::filesystem;
using game::ParseTable;

// Gives parsers of different table types one signature, so that they fit into one list of cases.
// Success becomes the empty string and failure the error text, which opens with the file name
// passed here.
template <class Table>
std::function<std::string(const std::string&)> Parser() {
    return [](const std::string& text) {
        auto result = ParseTable<Table>(text, "t.json");
        return result.Ok() ? std::string() : result.error;
    };
}

TEST(TableRanges, NumbersOutsideTheGamesRangesAreRefusedNamingRowAndField) {
    struct Case {
        std::function<std::string(const std::string&)> parse;
        std::string text;
        const char* mentions;
    };
    // The two fields a stage needs, without braces, so that the field a case appends is the one at
    // fault.
    const std::string stage = R"("stageMap":"fight1","enemyWave":3)";
    // Values such as 2147483647 and -2147483648 still fit an int, so the type check lets them
    // through and the range check has to refuse them. The first case puts a valid empty row ahead
    // of the bad one, so the index in the message must be 1.
    const std::vector<Case> cases = {
        {Parser<HeroManager>(), R"({"heroArray":[{},{"price":-1}]})",
         "heroArray[1].price: -1 is out of range"},
        {Parser<HeroManager>(), R"({"heroArray":[{"attack":2147483647}]})", "heroArray[0].attack"},
        {Parser<Partners>(), R"({"partnerArray":[{"attack":-2147483648}]})", "partnerArray[0].attack"},
        {Parser<Partners>(), R"({"partnerArray":[{"upgradeCost":-5}]})", "partnerArray[0].upgradeCost"},
        {Parser<Partners>(), R"({"partnerArray":[{"level":100}]})", "partnerArray[0].level"},
        {Parser<Shops>(), R"({"shopArray":[{"num":-5}]})", "shopArray[0].num: -5 is out of range"},
        {Parser<Enemys>(), R"({"enemyArray":[{"moveSpeed":-3}]})", "enemyArray[0].moveSpeed"},
        {Parser<Stages>(), R"({"stageArray":[{"stageMap":"fight1","enemyWave":0}]})",
         "stageArray[0].enemyWave: a stage needs at least one wave"},
        {Parser<Stages>(), "{\"stageArray\":[{" + stage + R"(,"enemyHp":-1}]})", "stageArray[0].enemyHp"},
        {Parser<Stages>(), "{\"stageArray\":[{" + stage + R"(,"bossAppear":-2147483648}]})",
         "stageArray[0].bossAppear"},
        {Parser<Stages>(), "{\"stageArray\":[{" + stage + R"(,"specialId":[101,102],"specialAppear":[5]}]})",
         "must be of one length"},
        {Parser<Stages>(), "{\"stageArray\":[{" + stage + R"(,"enemyNum":0}]})",
         "stageArray[0].enemyNum: a stage without enemies, specials or a boss never ends"},
        {Parser<Stages>(),
         "{\"stageArray\":[{" + stage + R"(,"enemyNum":0,"specialId":[101],"specialAppear":[]}]})",
         "never ends"},
    };
    for (const Case& c : cases) {
        const std::string error = c.parse(c.text);
        // Searching backwards from position 0 can match at the very start alone. A table accepted
        // by mistake gives an empty error, which fails here as well.
        EXPECT_EQ(error.rfind("t.json: ", 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

// Every stage and hero the battle plays through is accepted, however odd.
TEST(TableRanges, WhatTheBattleHandlesIsAccepted) {
    // Left open after enemyNum so that each variant closes it. Some variants repeat enemyNum or
    // enemyWave, for the later value to replace the first: 3 enemies over 4 waves leave at least
    // one wave empty.
    const std::string stage = R"({"stageArray":[{"stageMap":"fight1","enemyWave":3,"enemyNum":9)";
    for (const std::string& text : {
             stage + "}]}",
             stage + R"(,"specialId":[101,103],"specialAppear":[],"specialHp":[]}]})",  // never released
             stage + R"(,"specialId":[105],"specialAppear":[0],"specialHp":[5]}]})",    // consumed
             stage + R"(,"enemyNum":3,"enemyWave":4}]})",                               // empty waves
             stage + R"(,"enemyNum":0,"bossId":1001}]})",                               // the boss alone
             stage + R"(,"enemyNum":0,"specialId":[104],"specialAppear":[0],"specialHp":[5]}]})",
         })
        EXPECT_EQ(Parser<Stages>()(text), "") << text;
    EXPECT_EQ(Parser<HeroManager>()(R"({"heroArray":[{"attackType":4},{"attackType":0}]})"), "")
        << "a hero without a gun fires nothing";
}

// CheckScenes gets the names from its caller and knows no list of its own. Rows 0 and 1 are valid,
// so the error must name row 2 and list the registered scenes in the order given.
TEST(TableRanges, AStageMustNameARegisteredBattleScene) {
    Stages stages;
    stages.stageArray.resize(3);
    stages.stageArray[0].stageMap = "fight1";
    stages.stageArray[1].stageMap = "fight3";
    stages.stageArray[2].stageMap = "fight9";
    const std::string error = Stages::CheckScenes(stages, {"fight1", "fight2", "fight3"});
    EXPECT_EQ(error,
              "stageArray[2].stageMap: \"fight9\" is no registered battle scene (fight1, fight2, fight3)");
    // Mending that one row clears the error, so nothing else in the table was being refused.
    stages.stageArray[2].stageMap = "fight2";
    EXPECT_EQ(Stages::CheckScenes(stages, {"fight1", "fight2", "fight3"}), "");
}

// Adds nothing to the board fixture; it gives these tests a suite name of their own.
class SaveRangesTest : public BoardFixture {};

// The game stops at start-up with the table's error rather than hanging on the loading screen.
TEST_F(SaveRangesTest, AStageTableNamingAnUnknownSceneStopsTheStart) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("ringfire-ranges-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The complete set of tables is copied, so the load can fail on the changed field alone and
    // the source assets stay as they are.
    fs::copy(fs::path(RINGFIRE_SOURCE_ASSETS) / "Configs", root / "Configs", fs::copy_options::recursive);
    // The ordered type writes the keys back in the order of the file; the plain one would sort
    // them.
    auto table = nlohmann::ordered_json::parse(std::ifstream(root / "Configs" / "Stages.json"));
    table["stageArray"][4]["stageMap"] = "fight9";
    std::ofstream(root / "Configs" / "Stages.json", std::ios::trunc) << table.dump();
    // The services keep a bare pointer to this local object, so the fixture's own assets are put
    // back below before it goes out of scope.
    platform::FolderAssetSource changed(root);
    world->services().assets = &changed;
    int index = 0;
    // The check needs the names alone, so the scenes build nothing. They must be registered before
    // GameDate loads, or fight1 would be refused too.
    for (const char* scene : {"beginLogo", "fight1", "fight2", "fight3"})
        world->RegisterScene(scene, index++, [](engine::World&) {});
    // A readable record is in place, so the error can come from the table alone.
    store->SetString(KeepString::keepStr, Date{}.ToJson());
    GameDate::Instance();
    EXPECT_NE(GameDate::loadError().find("Configs/Stages.json: stageArray[4].stageMap: \"fight9\""),
              std::string::npos)
        << GameDate::loadError();
    world->services().assets = &assets;
    fs::remove_all(root);
}

// The bad values are of the right type for their fields, so parsing accepts them and the step that
// brings them into range has to act.
TEST_F(SaveRangesTest, StoredNumbersAreBroughtIntoRangeOnLoad) {
    // Starts from the default record, so the fields not set below hold ordinary values.
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(Date{}.ToJson());
    record["goldNum"] = -50;
    record["diamondNum"] = 1e300;
    record["nowLv"] = -3;
    record["maxLv"] = INT_MAX;
    record["maxHeroLv"] = INT_MAX;
    record["chooseHeroLvNum"] = INT_MIN;
    record["handboomNum"] = INT_MIN;
    record["nowScore"] = INT_MAX;
    record["language"] = 9;
    record["se"] = 2;
    record["newHandTeacherNum"] = 40;
    store->SetString(KeepString::keepStr, record.dump(4));
    // Counts, partner levels and sign-in days are stored as integers under keys of their own,
    // outside the record, and need their own check on load.
    store->SetInt("heroUpString3", INT_MAX);
    store->SetInt("Rex", INT_MIN);
    store->SetInt("Bruno", INT_MAX);
    store->SetInt("Bruno4", -7);
    store->SetInt(KeepString::signNumStr, 99);
    store->SetInt("2023-12-19 00:00:00ShopString1", -1);

    // The first call loads, so everything above has to be stored by now.
    GameDate& data = GameDate::Instance();
    // The upper bounds come from the loaded tables, so a longer table does not break the test.
    const int lastStage = static_cast<int>(data.stages.stageArray.size()) - 1;
    const int topHero = data.heroManager.MaxLevel();
    // Checked in memory and in the store: a correction made in memory alone would leave the bad
    // number for the next start.
    for (const Date& date : {data.date, StoredRecord()}) {
        EXPECT_EQ(date.goldNum, 0);
        EXPECT_EQ(date.diamondNum, 1e15);
        EXPECT_EQ(date.nowLv, 0);
        EXPECT_EQ(date.maxLv, lastStage);
        EXPECT_EQ(date.maxHeroLv, topHero);
        EXPECT_EQ(date.chooseHeroLvNum, 0);
        EXPECT_EQ(date.handboomNum, 0);
        // The cap leaves room to add: from 1000000000 another 1147483647 fits before an int
        // overflows.
        EXPECT_EQ(date.nowScore, 1'000'000'000);
        EXPECT_EQ(date.language, 2);
        EXPECT_EQ(date.se, 1);
        EXPECT_EQ(date.newHandTeacherNum, 7);
    }
    // nowLv was -3, so it has to be corrected before the current stage is looked up with it; -3 is
    // no index into the table.
    EXPECT_EQ(data.stage.stageMap, data.stages.stageArray[0].stageMap);
    // Read from the store, so these keys must have been rewritten there: INT_MAX falls to the
    // upper bound, and INT_MIN, -7 and -1 rise to 0.
    EXPECT_EQ(store->GetInt("heroUpString3"), 1'000'000);
    EXPECT_EQ(store->GetInt("Rex"), 0);
    EXPECT_EQ(store->GetInt("Bruno"), Partners::levelsPerPartner);
    EXPECT_EQ(store->GetInt("Bruno4"), 0);
    EXPECT_EQ(store->GetInt(KeepString::signNumStr), 7);
    EXPECT_EQ(store->GetInt("2023-12-19 00:00:00ShopString1"), 0);
}

TEST_F(SaveRangesTest, StoredTileLevelsStayInTheHeroTable) {
    // The valid level between the two extremes must come through unchanged: INT_MAX becomes the
    // top hero, 1 stays, INT_MIN becomes 0.
    OpenBoard({.maxHeroLv = 3, .tiles = {INT_MAX, 1, INT_MIN}});
    const int top = GameDate::Instance().heroManager.MaxLevel();
    EXPECT_EQ(Levels(), (std::vector<int>{top, 1, 0}));
    // The stored board must agree with the one on screen, or the next start would read the bad
    // levels again.
    EXPECT_EQ(StoredLevels(), Levels());
    // The tile object is named after its level, so the correction must happen before the tile is
    // built.
    EXPECT_EQ(Tile(0)->name, std::to_string(top));
}

}  // namespace
