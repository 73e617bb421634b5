// Design tables: the row lookups, the loader's error reports, and the content rules the
// shipped tables must keep for the game to play well.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/data/Date.h"
#include "game/data/DesignTable.h"
#include "game/data/Enemys.h"
#include "game/data/HeroManager.h"
#include "game/data/MyHeros.h"
#include "game/data/Numstrs.h"
#include "game/data/Partners.h"
#include "game/data/Shops.h"
#include "game/data/Stages.h"
#include "game/data/TranslationManager.h"
#include "platform/linux/FolderAssetSource.h"

namespace {

using game::LoadTable;
using game::ParseTable;

// Rows with just the fields a case is about; the rest keep their defaults.
template <class T>
T With(int T::*field, int value) {
    // The row type is deduced from the member pointer, so one helper serves several tables:
    // With(&Stage::id, 3) is a Stage whose id is 3.
    T row;
    row.*field = value;
    return row;
}

// The id and skillId decide whether the skill lookup accepts a row; moveSpeed acts as a marker
// that tells which of several rows with one id came back.
Enemy SkillRow(int id, int moveSpeed, int skillId) {
    Enemy e;
    e.id = id;
    e.moveSpeed = moveSpeed;
    e.skillId = skillId;
    return e;
}

// Lookups go by id and level, and attack marks the row so that two rows with the same key can be
// told apart in an expectation.
Partner Row(int id, int level, int attack = 0) {
    Partner p;
    p.id = id;
    p.level = level;
    p.attack = attack;
    return p;
}

// ---------------------------------------------------------------- lookups

TEST(PartnerLookup, LastMatchWinsAndMissingFallsBackToFirstRow) {
    Partners table;
    // The key 0/1 occurs twice, with attacks 11 and 12, and a row of another partner stands
    // between them, so a lookup that stopped at the first match would return 11 and fail.
    table.partnerArray = {Row(0, 0, 10), Row(0, 1, 11), Row(1, 0, 20), Row(0, 1, 12)};
    struct Case {
        int id, level, expectedAttack;
    } cases[] = {
        {0, 1, 12},                            // two rows match: the later one
        {1, 0, 20},   {0, 0, 10}, {0, 7, 10},  // no row for that level: the first row
        {9, 0, 10},                            // no such partner: the first row
        {-1, -1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.PartnerReturn(c.id, c.level).attack, c.expectedAttack) << c.id << "/" << c.level;
    }
    EXPECT_EQ(Partners{}.PartnerReturn(0, 0).attack, 0);  // empty table: a default row, no crash
}

TEST(PartnerLookup, CountIsWholeHundredsOfRows) {
    // The first element is spelled std::pair because the braced elements after it give the
    // compiler no type to deduce from. Incomplete blocks do not count: 99 rows make 0 partners and
    // 250 make 2.
    for (auto [rows, count] : {std::pair{0, 0}, {99, 0}, {100, 1}, {250, 2}, {600, 6}}) {
        Partners table;
        // The count depends on the number of rows alone, so default rows are enough.
        table.partnerArray.resize(static_cast<std::size_t>(rows));
        EXPECT_EQ(table.PartnerCount(), count) << rows;
    }
}

TEST(StageLookup, BattleStageIsClampedToTheTable) {
    Stages table;
    // Ids run one ahead of the index, which makes the clamping visible: index -5 lands on id 1,
    // and indexes 3 and 1000 both land on id 3.
    for (int i = 0; i < 3; ++i) table.stageArray.push_back(With(&Stage::id, i + 1));
    for (auto [index, id] : {std::pair{-5, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {1000, 3}}) {
        EXPECT_EQ(table.ClampedStage(index).id, id) << index;
    }
    // StageAt does not clamp: an index outside the table gives null, so callers of the two lookups
    // need different handling.
    EXPECT_EQ(table.StageAt(3), nullptr);
    EXPECT_EQ(table.StageAt(-1), nullptr);
    // With no row to clamp to, the result is a default stage, recognisable by id 0.
    EXPECT_EQ(Stages{}.ClampedStage(4).id, 0);
}

TEST(HeroLookup, LevelIsTheRowPosition) {
    HeroManager table;
    // Position and id differ by one here, so HeroAt(1) returning id 2 proves that the argument is
    // a row position and not an id.
    table.heroArray = {With(&Hero::id, 1), With(&Hero::id, 2)};
    EXPECT_EQ(table.HeroAt(1)->id, 2);
    EXPECT_EQ(table.HeroAt(2), nullptr);
    EXPECT_EQ(table.HeroAt(-1), nullptr);
    // The highest level is the last valid position, one less than the number of rows.
    EXPECT_EQ(table.MaxLevel(), 1);
}

TEST(EnemyLookup, FirstRowWithASkillAndTheWantedId) {
    Enemys table;
    // Three rows share id 1001. Speed 5 has no skill and speed 8 comes later, so speed 7 is the
    // expected answer.
    table.enemyArray = {SkillRow(1001, 5, 0),  // no skill: skipped
                        SkillRow(1002, 6, 2), SkillRow(1001, 7, 1), SkillRow(1001, 8, 3)};
    ASSERT_NE(table.SkilledEnemy(1001), nullptr);
    EXPECT_EQ(table.SkilledEnemy(1001)->moveSpeed, 7);
    EXPECT_EQ(table.SkilledEnemy(1003), nullptr);
    EXPECT_EQ(table.SummonParameters(), nullptr);  // fewer than seven rows
    table.enemyArray.resize(7);
    // This row has no id or skillId set, yet it is returned: the summon parameters are found by
    // position (index 6) and not by key. Inserting a row before it in the table would change which
    // row is used.
    table.enemyArray[6].skillPara = {4, 10};
    EXPECT_EQ(table.SummonParameters()->skillPara, (std::vector<int>{4, 10}));
}

TEST(ShopLookup, ItemNumberIsRowPlusOne) {
    Shops table;
    for (int id = 1; id <= 4; ++id) table.shopArray.push_back(With(&Shop::id, id));
    EXPECT_EQ(table.ShopById(1)->id, 1);
    EXPECT_EQ(table.ShopById(4)->id, 4);
    EXPECT_EQ(table.ShopById(0), nullptr);
    EXPECT_EQ(table.ShopById(5), nullptr);
    // The first two rows are the video offers and the grenade one is the second. The remaining
    // rows are packs, so four rows give a pack count of 2.
    EXPECT_EQ(table.GrenadeVideoOffer()->id, 2);
    EXPECT_EQ(table.PackCount(), 2);
}

TEST(NumberSuffix, RowIsDigitsMinusOneOverThree) {
    Numstrs table;
    // The length field stays 0 in the three rows and the lookups still succeed, so the order of
    // the rows alone decides which suffix a number gets.
    for (const char* s : {"", "K", "M"}) table.numStrArray.push_back(NumStr{0, s});
    struct Case {
        std::size_t digits;
        std::size_t row;
        const char* suffix;
    } cases[] = {{1, 0, ""}, {3, 0, ""}, {4, 1, "K"}, {6, 1, "K"}, {7, 2, "M"}, {9, 2, "M"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Numstrs::RowForDigits(c.digits), c.row) << c.digits;
        // An empty suffix for short numbers is a real answer and differs from nullopt, hence the
        // comparison with an optional that holds a string.
        EXPECT_EQ(table.SuffixForDigits(c.digits), std::optional<std::string>(c.suffix)) << c.digits;
    }
    EXPECT_EQ(table.SuffixForDigits(10), std::nullopt);  // a table too short says so
}

TEST(Translation, FirstRowWinsEitherWayAndUnknownTextStays) {
    TranslationManager table;
    // Both the first Chinese text and the English word "Get" occur in two rows, so each direction
    // of translation has a duplicate to resolve.
    table.translationArray = {{"可获取", "Get"}, {"可获取", "Obtain"}, {"领取", "Get"}};
    EXPECT_EQ(table.Translate("可获取", TranslationManager::english), "Get");
    EXPECT_EQ(table.Translate("Get", TranslationManager::chinese), "可获取");
    EXPECT_EQ(table.Translate("Get", 7), "可获取");  // any value but 2 means Chinese
    // Text that is already Chinese matches no English entry and comes back unchanged, so
    // translating twice does no harm here.
    EXPECT_EQ(table.Translate("可获取", TranslationManager::chinese), "可获取");
    EXPECT_EQ(table.Translate("未知", TranslationManager::english), "未知");
    EXPECT_EQ(TranslationManager{}.Translate("Get", TranslationManager::chinese), "Get");
}

// ---------------------------------------------------------------- loader

TEST(TableParse, AbsentFieldsTakeDefaultsAndUnknownKeysAreIgnored) {
    // The first row leaves out model and carries an unknown key; the second is an empty object and
    // must still count as a row.
    auto result =
        ParseTable<HeroManager>(R"({"heroArray":[{"id":3,"price":2.5,"extra":true},{}]})", "t.json");
    // These are ASSERTs because the value is dereferenced and indexed below, which would be
    // undefined after a failed load.
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.value->heroArray.size(), 2u);
    EXPECT_EQ(result.value->heroArray[0].id, 3);
    EXPECT_EQ(result.value->heroArray[0].price, 2.5);
    EXPECT_EQ(result.value->heroArray[0].model, "");
    EXPECT_EQ(result.value->heroArray[1].attack, 0);
}

TEST(TableParse, MalformedTextIsReportedWithFileAndPlace) {
    // The second member is a fragment of the expected message. For a wrong field it holds the
    // path, such as stageArray[1].enemyNum for the second row, so that whoever edits a table can
    // find the spot. 4294967296 is 2^32, one past the 32-bit unsigned range, and must be reported,
    // not wrapped to 0.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"stageArray":[{"id":1},)", "not valid JSON"},
        {"[1,2]", "expected an object"},
        {R"({"rows":[]})", "missing the array \"stageArray\""},
        {R"({"stageArray":[]})", "has no rows"},
        {R"({"stageArray":{}})", "stageArray: expected an array, found an object"},
        {R"({"stageArray":[{"id":"1"}]})", "stageArray[0].id: expected an integer, found a string"},
        {R"({"stageArray":[{},{"enemyNum":2.5}]})", "stageArray[1].enemyNum: expected an integer"},
        {R"({"stageArray":[{"enemyHp":4294967296}]})", "stageArray[0].enemyHp"},
        {R"({"stageArray":[{"stageMap":null}]})", "stageArray[0].stageMap: expected a string, found null"},
        {R"({"stageArray":[{"specialId":[101,"x"]}]})", "stageArray[0].specialId[1]: expected an integer"},
        {R"({"stageArray":[{"enemyAppear":"fast"}]})", "stageArray[0].enemyAppear: expected a number"},
        {R"({"stageArray":[{"enemyAppear":1e300}]})", "too large"},
        {R"({"stageArray":[7]})", "stageArray[0]: expected an object"},
    };
    for (const auto& c : cases) {
        auto result = ParseTable<Stages>(c.text, "Configs/Stages.json");
        ASSERT_FALSE(result.Ok()) << c.text;
        // rfind with position 0 can match at the start alone, so this is a prefix test: the
        // message has to open with the path passed to ParseTable.
        EXPECT_EQ(result.error.rfind("Configs/Stages.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << " -> " << result.error;
    }
}

TEST(TableParse, DeepNestingIsRefusedBeforeAnythingWalksIt) {
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    // The nested value sits under a key the tables do not know. Ignoring unknown keys must
    // therefore not exempt them from the depth limit.
    const std::string unknownKey = R"({"deep": )" + deep + R"(, "translationArray": []})";
    // Here the nesting sits inside a known integer field, so the depth limit has to be reported
    // ahead of the wrong type.
    const std::string inARow = R"({"heroArray": [{"id": )" + deep + "}]}";
    // A generic lambda is used because the result types differ from table to table; they share
    // Ok() and error.
    auto refused = [](const auto& result) {
        return !result.Ok() && result.error.find("nested more than 32 levels deep") != std::string::npos;
    };
    EXPECT_TRUE(refused(ParseTable<TranslationManager>(unknownKey, "Configs/TranslationTable.json")));
    EXPECT_TRUE(refused(ParseTable<HeroManager>(inARow, "Configs/Hero.json")));
    // This text has no stageArray at all, so the expected message also shows that depth is checked
    // before the missing array.
    EXPECT_TRUE(refused(ParseTable<Stages>(unknownKey, "Configs/Stages.json")));
    // The hero data read by MyHeros::FromJson goes through the same limit.
    EXPECT_TRUE(refused(MyHeros::FromJson(unknownKey)));
}

// Gives a test its own folder on disk with a Configs directory inside, filled through Write and
// read back through a FolderAssetSource rooted there.
class TableFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // current_test_info() is null outside a running test, so the path is built here and not in
        // an initialiser that runs earlier. The test name keeps the cases of this fixture in
        // separate folders.
        root = std::filesystem::temp_directory_path() /
               ("ringfire_tables_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates root as well as Configs. It must happen before Write, because an ofstream does
        // not create missing directories.
        std::filesystem::create_directories(root / "Configs");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader that runs next sees the complete text.
        std::ofstream(root / "Configs" / name) << text;
    }
    std::filesystem::path root;
};

TEST_F(TableFiles, MissingFileNamesTheFile) {
    // No path is passed, so the expected message also pins the default location of the shop table.
    auto result = LoadTable<Shops>(platform::FolderAssetSource(root));
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error, "Configs/Shops.json: the file is missing or cannot be read");
}

TEST_F(TableFiles, AssetPathGainsTheJsonExtension) {
    Write("Numstrs.json",
          R"({"numStrArray":[{"numLength":0,"numString":""},{"numLength":4,"numString":"K"}]})");
    // The path is given without an extension while the file on disk has one, so the load can
    // succeed only if the loader adds it.
    auto result = LoadTable<Numstrs>(platform::FolderAssetSource(root), "Configs/Numstrs");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.value->numStrArray[1].numString, "K");
}

TEST_F(TableFiles, BrokenFileNamesTheFile) {
    // The comma after the 1 leaves an array element missing, which breaks the syntax of the whole
    // file and not just one field.
    Write("Enemys.json", R"({"enemyArray":[{"id":101,"skillPara":[1,]}]})");
    auto result = LoadTable<Enemys>(platform::FolderAssetSource(root));
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("Configs/Enemys.json: not valid JSON", 0), 0u) << result.error;
}

// ---------------------------------------------------------------- shipped content

class ShippedTables : public ::testing::Test {
  protected:
    // A failed load is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The caller then gets an empty table, so the tests check sizes or pointers
    // with ASSERT before indexing or dereferencing.
    template <class C>
    static C Load() {
        auto result = LoadTable<C>(platform::FolderAssetSource(RINGFIRE_SOURCE_ASSETS));
        EXPECT_TRUE(result.Ok()) << result.error;
        return result.value.value_or(C{});
    }
};

TEST_F(ShippedTables, HeroesGrowLevelByLevelAcrossAllThreeGuns) {
    auto heroes = Load<HeroManager>().heroArray;
    ASSERT_GE(heroes.size(), 30u);
    std::set<int> guns;
    std::set<std::string> models;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const Hero& h = heroes[i];
        guns.insert(game::AttackNumber(h.attackType));
        models.insert(h.model);
        EXPECT_GE(game::AttackNumber(h.attackType), 1);
        EXPECT_LE(game::AttackNumber(h.attackType), 3);
        EXPECT_GT(h.attack, 0);
        EXPECT_GE(h.bulletNum, 1);
        EXPECT_GT(h.coolDown, 0);
        EXPECT_FALSE(h.avatar.empty());
        // The first row has no predecessor; skipping the rest here keeps heroes[i - 1] in range.
        if (i == 0) {
            EXPECT_LE(h.price, Date{}.goldNum) << "a new player must afford the first hero";
            continue;
        }
        const Hero& prev = heroes[i - 1];
        EXPECT_GE(h.attack, prev.attack) << i;
        // Bullet counts are compared within one gun only, since a heavier gun may fire fewer
        // bullets per shot.
        if (h.attackType == prev.attackType) EXPECT_GE(h.bulletNum, prev.bulletNum) << i;
        EXPECT_GE(h.coolDown, prev.coolDown) << i;
        EXPECT_GT(h.price, prev.price) << i;
        EXPECT_GE(h.attackType, prev.attackType) << i;
        EXPECT_EQ(h.id, prev.id + 1) << "the price rule squares the id";
        // Damage per second never falls, even where a slower, heavier gun takes over; every
        // sub-bullet of a shot can reach the zombie in front.
        auto dps = [](const Hero& x) { return x.attack * x.bulletNum * 1000.0 / x.coolDown; };
        EXPECT_GT(dps(h), dps(prev)) << i;
    }
    EXPECT_EQ(guns, (std::set<int>{1, 2, 3}));
    // The set drops duplicates, so equal sizes mean that no two levels share a model.
    EXPECT_EQ(models.size(), heroes.size());
}

TEST_F(ShippedTables, EveryPartnerHasExactlyOneRowPerLevel) {
    auto partners = Load<Partners>();
    const auto& rows = partners.partnerArray;
    ASSERT_GE(partners.PartnerCount(), 4);
    // PartnerCount rounds down, so multiplying back exposes a partial block: 650 rows count as 6
    // partners, and 600 is not 650. This also keeps the index id * 100 + level in range below.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(partners.PartnerCount()) * 100);
    std::set<int> kinds, currencies;
    std::set<std::string> names, englishNames;
    for (int id = 0; id < partners.PartnerCount(); ++id) {
        const Partner& first = rows[static_cast<std::size_t>(id) * 100];
        names.insert(first.partnerName);
        englishNames.insert(first.partnerNameEng);
        for (int level = 0; level < 100; ++level) {
            // Rows lie in blocks of 100 per partner, ordered by level: partner 2 at level 5 is row
            // 205.
            const Partner& p = rows[static_cast<std::size_t>(id * 100 + level)];
            ASSERT_EQ(p.id, id);
            ASSERT_EQ(p.level, level);
            // Comparing addresses and not contents shows that the lookup reaches this very row.
            // Neither a later duplicate nor the first-row fallback can pass unnoticed.
            EXPECT_EQ(&partners.PartnerReturn(id, level), &p);
            // The name is the key of the stored level, so it must not change between rows.
            EXPECT_EQ(p.partnerNameEng, first.partnerNameEng);
            EXPECT_EQ(p.attackType, first.attackType);
            EXPECT_GE(p.starNum, 1);
            EXPECT_LE(p.starNum, 5);
            EXPECT_GT(p.coolDown, 0);
            EXPECT_GT(p.range, 0);
            EXPECT_FALSE(p.dec.empty());
            EXPECT_FALSE(p.decEng.empty());
            EXPECT_FALSE(p.modelNum.empty());
            // Level 99 is the last, with no step after it, so its cost and currency are left out
            // of the checks.
            if (level < 99) {
                EXPECT_GT(p.upgradeCost, 0) << id << "/" << level;
                currencies.insert(p.currencyType);
            }
            if (level > 0) {
                EXPECT_GE(p.attack, rows[static_cast<std::size_t>(id * 100 + level - 1)].attack);
            }
            // Currency 3 is diamonds. The cost has to be strictly below the starting balance, so a
            // step priced at exactly that balance fails.
            if (p.currencyType == 3 && level < 99) {
                EXPECT_LT(p.upgradeCost, Date{}.diamondNum)
                    << "diamonds are never earned, only given at start";
            }
        }
        kinds.insert(game::AttackNumber(first.attackType));
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(currencies, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(partners.PartnerCount()));
    EXPECT_EQ(englishNames.size(), static_cast<std::size_t>(partners.PartnerCount()));
}

TEST_F(ShippedTables, StagesRiseInChaptersWithABossEveryFifthStage) {
    auto stages = Load<Stages>().stageArray;
    ASSERT_GE(stages.size(), 50u);
    // Chapters are ten stages long, so a count that is not a multiple of ten would leave the last
    // chapter incomplete.
    ASSERT_EQ(stages.size() % 10, 0u);
    const std::set<std::string> scenes{"fight1", "fight2", "fight3"};
    std::set<int> specialsSeen;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Stage& s = stages[i];
        EXPECT_TRUE(scenes.count(s.stageMap)) << i << " " << s.stageMap;
        EXPECT_FALSE(s.chapterId.empty());
        EXPECT_FALSE(s.bornEffect.empty());
        // Integer division finds the first stage of the chapter: index 27 gives 27 / 10 * 10 = 20.
        EXPECT_EQ(s.chapterId, stages[i / 10 * 10].chapterId) << "one chapter picture per chapter";
        if (i % 10 == 0 && i > 0) {
            EXPECT_NE(s.chapterId, stages[i - 10].chapterId);
        }
        // The spawner's wave plan needs at least two enemies per wave, and its hit-point draw a
        // range above the least hit points.
        ASSERT_GE(s.enemyWave, 1);
        // The division truncates, so 7 enemies in 4 waves give 1 and fail, while 8 in 4 give 2 and
        // pass. The ASSERT above prevents a division by zero.
        EXPECT_GE(s.enemyNum / s.enemyWave, 2) << i;
        // The inner division truncates before the doubling: 100 hit points over 9 enemies give 11
        // each, so minHp has to stay below 22.
        EXPECT_LT(s.minHp, 2 * (s.enemyHp / s.enemyNum)) << i;
        EXPECT_GE(s.minHp, 1);
        EXPECT_GT(s.enemyAppear, 0);
        // The three special lists run in parallel by index, so an entry added to one needs a
        // partner in the other two.
        EXPECT_EQ(s.specialAppear.size(), s.specialId.size()) << i;
        EXPECT_EQ(s.specialHp.size(), s.specialId.size()) << i;
        for (int id : s.specialId) {
            EXPECT_GE(id, 101);
            EXPECT_LE(id, 104);
            specialsSeen.insert(id);
        }
        for (int hp : s.specialHp) EXPECT_GE(hp, 9) << "each member of a group gets a ninth";
        if (i % 5 == 4) {
            EXPECT_GE(s.bossId, 1001) << i;
            EXPECT_LE(s.bossId, 1003) << i;
            EXPECT_GT(s.bossHp, 0);
            EXPECT_GT(s.bossAppear, 0);
        } else {
            EXPECT_EQ(s.bossId, 0) << i;
        }
        // The set accumulates over the loop and has to hold exactly i kinds after stage index i:
        // none at index 0, one at index 1, four at index 4. A stage may repeat earlier kinds, but
        // two new ones at once fail.
        if (i < 5) {
            EXPECT_EQ(specialsSeen.size(), i) << "one new special kind per early stage";
        }
        // Skips the comparison with the previous stage for index 0; the checks above still apply
        // to it.
        if (i == 0) continue;
        EXPECT_GE(s.enemyHp, stages[i - 1].enemyHp) << i;
        EXPECT_GE(s.enemyNum, stages[i - 1].enemyNum) << i;
        EXPECT_GE(s.awardsSum, stages[i - 1].awardsSum) << i;
    }
    EXPECT_EQ(specialsSeen, (std::set<int>{101, 102, 103, 104}));
}

TEST_F(ShippedTables, EnemyRowsCoverEveryKindAndRowSixSummons) {
    auto enemys = Load<Enemys>();
    std::set<int> ids;
    for (const auto& e : enemys.enemyArray) ids.insert(e.id);
    // Extra ids are allowed; the test fails only when one of these is absent.
    for (int id : {101, 102, 103, 104, 1001, 1002, 1003, 1004}) EXPECT_TRUE(ids.count(id)) << id;
    const Enemy* summon = enemys.SummonParameters();
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->skillId, 1);
    // The size is asserted first because both parameters are read by index below.
    ASSERT_EQ(summon->skillPara.size(), 2u);
    EXPECT_GT(summon->skillPara[0], 0);
    EXPECT_GT(summon->skillPara[1], 0);
    for (int boss : {1001, 1002, 1003}) {
        const Enemy* e = enemys.SkilledEnemy(boss);
        ASSERT_NE(e, nullptr) << boss;
        ASSERT_EQ(e->triggerSkill.size(), 2u);
        // The two trigger values must rise strictly, so equal or swapped values fail.
        EXPECT_LT(e->triggerSkill[0], e->triggerSkill[1]);
        EXPECT_GT(e->moveSpeed, 0);
    }
    // The id is required to exist above, so null here means that its rows carry no skill, not that
    // the enemy is absent.
    EXPECT_EQ(enemys.SkilledEnemy(1004), nullptr) << "summoned spiders must not summon again";
}

TEST_F(ShippedTables, ShopHasTwoVideoOffersThenPricedPacks) {
    auto shops = Load<Shops>();
    ASSERT_GE(shops.PackCount(), 4);
    for (int row = 0; row < static_cast<int>(shops.shopArray.size()); ++row) {
        // ShopById takes the item number as a position, so an id out of step with its row would
        // make the lookup return another item.
        EXPECT_EQ(shops.shopArray[static_cast<std::size_t>(row)].id, row + 1);
    }
    // The offer panel counts five videos a day; the shop's limit must say the same.
    EXPECT_EQ(shops.GoldVideoOffer()->purchaseLimit, 5);
    EXPECT_EQ(shops.GrenadeVideoOffer()->purchaseLimit, 5);
    EXPECT_GT(shops.GrenadeVideoOffer()->num, 0);
    // Starts one past the first pack, because a pack is compared with the row before it and the
    // row before the first pack is a video offer.
    for (int row = Shops::firstPackRow + 1; row < static_cast<int>(shops.shopArray.size()); ++row) {
        const Shop& pack = *shops.Row(row);
        const Shop& cheaper = *shops.Row(row - 1);
        EXPECT_GT(pack.price, cheaper.price);
        EXPECT_GT(pack.num, cheaper.num);
        EXPECT_GE(pack.num / pack.price, cheaper.num / cheaper.price) << "bigger packs are better value";
    }
}

TEST_F(ShippedTables, NumberSuffixesReachPastTenToTheThirty) {
    auto numstrs = Load<Numstrs>();
    EXPECT_EQ(numstrs.SuffixForDigits(4), "K");
    EXPECT_EQ(numstrs.SuffixForDigits(7), "M");
    // 31 digits need row (31 - 1) / 3 = 10, so the table must have at least eleven rows.
    ASSERT_TRUE(numstrs.SuffixForDigits(31).has_value());  // 10^30 has 31 digits
    std::set<std::string> suffixes;
    // Row 0 serves numbers of up to three digits and may have an empty suffix, so it is left out
    // here and subtracted from the expected count below.
    for (std::size_t row = 1; row < numstrs.numStrArray.size(); ++row) {
        EXPECT_FALSE(numstrs.numStrArray[row].numString.empty());
        suffixes.insert(numstrs.numStrArray[row].numString);
    }
    EXPECT_EQ(suffixes.size(), numstrs.numStrArray.size() - 1) << "every suffix is distinct";
}

TEST_F(ShippedTables, EveryShownTextHasAnEnglishRow) {
    auto texts = Load<TranslationManager>();
    // The list is kept by hand: a new text used by the game is covered here only once it is added.
    const char* gameTexts[] = {"不可删除!",
                               "空间不足!",
                               "敬请期待!",
                               "最大等级提升",
                               "等级:",
                               "子弹数:",
                               "攻击力:",
                               "攻击间隔:",
                               "已解锁",
                               "金币解锁",
                               "广告解锁",
                               "钻石解锁",
                               "额外金币",
                               "额外手雷",
                               "今日还可额外获得@次金币",
                               "今日还可额外获得@次手雷",
                               "金币不足！",
                               "手雷不足！",
                               "请稍等！",
                               "可获取",
                               "无剩余次数",
                               "点击观看",
                               "剩余次数:"};
    for (const char* cn : gameTexts) {
        auto en = texts.ToEnglish(cn);
        // Has to be an ASSERT, since en is dereferenced right after it.
        ASSERT_TRUE(en.has_value()) << cn;
        EXPECT_FALSE(en->empty()) << cn;
        // The @ marks a place inside the sentence, so a translation without it would have nowhere
        // to put the inserted value.
        if (std::string(cn).find('@') != std::string::npos) {
            EXPECT_NE(en->find('@'), std::string::npos) << cn;
        }
    }
    EXPECT_EQ(texts.ToEnglish("可获取"), "Get");  // the shop compares button texts with both
    EXPECT_EQ(texts.Translate("Get", TranslationManager::chinese), "可获取");

    auto partners = Load<Partners>();
    for (int id = 0; id < partners.PartnerCount(); ++id) {
        // Only the level 0 row is compared, so a description that changes at a higher level is not
        // covered by this loop.
        const Partner& p = partners.PartnerReturn(id, 0);
        EXPECT_EQ(texts.ToEnglish(p.partnerName), p.partnerNameEng) << id;
        EXPECT_EQ(texts.ToEnglish(p.dec), p.decEng) << id;
    }
    std::set<std::string> chinese;
    for (const auto& row : texts.translationArray) {
        // insert reports false in second when the text was already present. The lookup takes the
        // first match, so a repeated Chinese text would leave its later row unreachable from
        // Chinese to English.
        EXPECT_TRUE(chinese.insert(row.CN).second) << "duplicate row " << row.CN;
    }
}

}  // namespace
