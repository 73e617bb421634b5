// Save records: the JSON text of the player's record and the two board records keeps the
// declared field order, fills absent fields with defaults and reports what it cannot read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/Date.h"
#include "game/data/GridInfors.h"
#include "game/data/HeroManager.h"
#include "game/data/MyHeros.h"

namespace {

// The ordered type keeps the keys as the text has them. The plain JSON type would sort them by
// name, and a wrong field order would go unnoticed.
std::vector<std::string> KeysInOrder(const std::string& text) {
    std::vector<std::string> keys;
    const auto json = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}

// These values reach beyond a new player: FromJson gives them to fields that an older save lacks,
// so changing one changes what such a save loads as.
TEST(DateRecord, DefaultsAreThoseOfAFreshInstall) {
    Date d;
    EXPECT_EQ(d.goldNum, 100);
    EXPECT_EQ(d.diamondNum, 10);
    EXPECT_EQ(d.handboomNum, 1);
    EXPECT_EQ(d.newHandTeacherNum, 1);
    EXPECT_EQ(d.language, 1);
    EXPECT_EQ(d.music, 1);
    EXPECT_EQ(d.se, 1);
    EXPECT_EQ(d.name, "菜鸟");
    EXPECT_EQ(d.GameID, "200502");
    EXPECT_EQ(d.UUID, "");
}

TEST(DateRecord, TextIsIndentedWithEveryFieldInDeclaredOrder) {
    const std::string text = Date{}.ToJson();
    // Pins the indent to one line per field and four spaces, on the first field of the record.
    EXPECT_NE(text.find("\n    \"getRewardDay\": 0"), std::string::npos) << text;
    // Comparing whole lists makes a missing, an added and a moved field fail alike.
    EXPECT_EQ(KeysInOrder(text), (std::vector<std::string>{"getRewardDay",
                                                           "name",
                                                           "chooseHeadImageNum",
                                                           "goldNum",
                                                           "diamondNum",
                                                           "nowLv",
                                                           "maxLv",
                                                           "nowScore",
                                                           "maxScore",
                                                           "nowGoldNum",
                                                           "lifeNum",
                                                           "chooseHeroLvNum",
                                                           "maxHeroLv",
                                                           "fightNum",
                                                           "airSupNum",
                                                           "language",
                                                           "music",
                                                           "se",
                                                           "handboomNum",
                                                           "newHandTeacherNum",
                                                           "GameID",
                                                           "UUID",
                                                           "Country"}));
}

TEST(DateRecord, RoundTripKeepsEveryValue) {
    Date d;
    // Parsing does not bring numbers into range: a negative amount comes back as it was. The
    // correction belongs to the load in GameDate.
    d.goldNum = -20.5;
    d.diamondNum = 1e15;
    d.nowLv = 59;
    d.maxHeroLv = 35;
    d.language = 2;
    // The quotes and the line break must be escaped on writing and restored on reading.
    d.name = "玩家 \"one\"\n";
    d.UUID = "a1b2";
    d.Country = "DE";
    auto back = Date::FromJson(d.ToJson());
    // Stops here on failure, because the lines below use the value.
    ASSERT_TRUE(back.Ok()) << back.error;
    // Comparing the two texts covers the fields that are not set above as well.
    EXPECT_EQ(back.value->ToJson(), d.ToJson());
    EXPECT_EQ(back.value->goldNum, -20.5);
    EXPECT_EQ(back.value->name, d.name);
}

// The text saves have always been stored in, byte for byte: older saves and the tools that read
// them compare it as it stands. Written again into a buffer that held a longer text, it is the
// same.
TEST(DateRecord, AFullRecordIsWrittenAsSavesHaveAlwaysStoredIt) {
    Date d;
    d.getRewardDay = 3;
    d.name = "玩家 \"one\"\n\t\\ \x01 é";
    d.chooseHeadImageNum = 4;
    d.goldNum = 123456.75;
    // The two amounts take different forms in the text: 123456.75 is written plainly, 1e15 with an
    // exponent as 1e+15.
    d.diamondNum = 1e15;
    d.nowLv = 59;
    d.maxLv = 60;
    d.nowScore = -7;
    d.maxScore = 2147483647;
    d.nowGoldNum = 12;
    d.lifeNum = 2;
    d.chooseHeroLvNum = 11;
    d.maxHeroLv = 35;
    d.fightNum = 98765;
    d.airSupNum = 1;
    d.language = 2;
    d.music = 0;
    d.se = 0;
    d.handboomNum = 42;
    d.newHandTeacherNum = 0;
    d.UUID = "5f0c2a9e-aa41-4d0b-9d1e-0123456789ab";
    d.Country = "DE";
    // In a raw string the backslashes are part of the text, as they are in the save. Line breaks
    // and indentation count too, and nothing follows the closing brace.
    const std::string stored = R"({
    "getRewardDay": 3,
    "name": "玩家 \"one\"\n\t\\ \u0001 é",
    "chooseHeadImageNum": 4,
    "goldNum": 123456.75,
    "diamondNum": 1e+15,
    "nowLv": 59,
    "maxLv": 60,
    "nowScore": -7,
    "maxScore": 2147483647,
    "nowGoldNum": 12,
    "lifeNum": 2,
    "chooseHeroLvNum": 11,
    "maxHeroLv": 35,
    "fightNum": 98765,
    "airSupNum": 1,
    "language": 2,
    "music": 0,
    "se": 0,
    "handboomNum": 42,
    "newHandTeacherNum": 0,
    "GameID": "200502",
    "UUID": "5f0c2a9e-aa41-4d0b-9d1e-0123456789ab",
    "Country": "DE"
})";
    EXPECT_EQ(d.ToJson(), stored);
    // Longer than the record and filled with x, so appending to the old content or leaving its
    // tail would show.
    std::string buffer(4096, 'x');
    d.WriteJson(buffer);
    EXPECT_EQ(buffer, stored);
    Date fresh;
    // The default record is shorter than the one just written, so the same buffer must shrink
    // again.
    fresh.WriteJson(buffer);
    EXPECT_EQ(buffer, fresh.ToJson());
    // A whole amount keeps its fraction: 100 is written as 100.0, not as 100.
    EXPECT_NE(buffer.find("\"goldNum\": 100.0,\n"), std::string::npos) << buffer;
}

TEST(DateRecord, AbsentFieldsTakeDefaults) {
    // An unknown field is skipped whatever its type, so a save with added fields still loads. The
    // whole number 5 is accepted for an amount that may have a fraction.
    auto result = Date::FromJson(R"({"goldNum": 5, "maxLv": 3, "somethingNew": [1]})");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.value->goldNum, 5);
    EXPECT_EQ(result.value->maxLv, 3);
    EXPECT_EQ(result.value->diamondNum, 10);
    EXPECT_EQ(result.value->handboomNum, 1);
    EXPECT_EQ(result.value->GameID, "200502");
    // With no field present at all the record is still valid and consists of defaults.
    ASSERT_TRUE(Date::FromJson("{}").Ok());
}

TEST(DateRecord, UnreadableTextOrWrongTypesAreReported) {
    // A field that is present must have the right type: null is refused, although an absent field
    // takes its default, and true does not pass for 1. 3000000000 is above the largest int,
    // 2147483647, and is reported rather than wrapped.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"goldNum\": 5", "not valid JSON"},
        {"\"a record\"", "expected an object"},
        {R"({"goldNum": "100"})", "goldNum: expected a number, found a string"},
        {R"({"nowLv": 1.5})", "nowLv: expected an integer, found a number with a fraction"},
        {R"({"nowLv": 3000000000})", "nowLv"},
        {R"({"language": true})", "language: expected an integer, found a boolean"},
        {R"({"UUID": 42})", "UUID: expected a string, found a number"},
        {R"({"name": null})", "name: expected a string, found null"},
    };
    for (const auto& c : cases) {
        auto result = Date::FromJson(c.text);
        EXPECT_FALSE(result.Ok()) << c.text;
        // The error must name the field as well as the problem; the text of the case is printed
        // because the cases share this line.
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << " -> " << result.error;
    }
}

// Unlike the player's record, the board is written without spaces or line breaks.
TEST(BoardRecords, GridTextIsCompactAndOrdered) {
    GridInfors board;
    board.gridList.push_back(GridInfor{0, "3", 3});
    EXPECT_EQ(board.ToJson(), R"({"gridList":[{"gridNum":0,"heroImage":"3","heroLv":3}]})");
    // An empty board still writes its list, so the key is present in the text.
    EXPECT_EQ(GridInfors{}.ToJson(), R"({"gridList":[]})");
}

TEST(BoardRecords, GridRoundTripAndDefaults) {
    GridInfors board;
    // Levels repeat from 0 to 4 over the twelve tiles; tile 7, for example, gets the image "2" and
    // the level 2.
    for (int i = 0; i < 12; ++i) board.gridList.push_back(GridInfor{i, std::to_string(i % 5), i % 5});
    auto back = GridInfors::FromJson(board.ToJson());
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.value->ToJson(), board.ToJson());

    // Defaults apply within an entry too. The image stays empty and is not derived from level 4,
    // so a reader of such a board must not count on it.
    auto partial = GridInfors::FromJson(R"({"gridList":[{"heroLv":4}]})");
    ASSERT_TRUE(partial.Ok()) << partial.error;
    // Must hold before the entry is indexed below.
    ASSERT_EQ(partial.value->gridList.size(), 1u);
    EXPECT_EQ(partial.value->gridList[0].heroLv, 4);
    EXPECT_EQ(partial.value->gridList[0].gridNum, 0);
    EXPECT_EQ(partial.value->gridList[0].heroImage, "");
    // A missing list reads as an empty board, not as an error.
    EXPECT_TRUE(GridInfors::FromJson("{}").value->gridList.empty());
}

TEST(BoardRecords, WrongTypesNameTheEntry) {
    // In the second case the first entry is valid and the second is not, so the message must count
    // entries from 0 and say gridList[1]. The last case has the right values as an array, which
    // does not replace an object with named fields.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"gridList":{"gridNum":0}})", "gridList: expected an array"},
        {R"({"gridList":[{"heroLv":1},{"heroLv":"2"}]})", "gridList[1].heroLv: expected an integer"},
        {R"({"gridList":[{"heroImage":3}]})", "gridList[0].heroImage: expected a string"},
        {R"({"gridList":[[0,"3",3]]})", "gridList[0]: expected an object"},
    };
    for (const auto& c : cases) {
        auto result = GridInfors::FromJson(c.text);
        EXPECT_FALSE(result.Ok()) << c.text;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.text << " -> " << result.error;
    }
    // The price list refuses a wrong type in the same way: a price given as text is not converted.
    EXPECT_FALSE(MyHeros::FromJson(R"({"myHeroList":[{"heroPrice":"cheap"}]})").Ok());
}

// Each row of the hero table gives one entry: the id appears both as id and as heroImageId, and
// the price is copied.
TEST(BoardRecords, PriceListCopiesTheHeroTableInOrder) {
    HeroManager heroes;
    heroes.heroArray.resize(2);
    heroes.heroArray[0].id = 1;
    heroes.heroArray[0].price = 100;
    heroes.heroArray[1].id = 2;
    heroes.heroArray[1].price = 400.5;
    MyHeros prices = MyHeros::FromHeroTable(heroes);
    // Prices are amounts that may have a fraction, so 100 is written as 100.0 beside 400.5.
    EXPECT_EQ(prices.ToJson(), R"({"myHeroList":[{"id":1,"heroImageId":1,"heroPrice":100.0},)"
                               R"({"id":2,"heroImageId":2,"heroPrice":400.5}]})");
    // The text must read back through the same type, with the fraction kept.
    auto back = MyHeros::FromJson(prices.ToJson());
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.value->myHeroList[1].heroPrice, 400.5);
}

}  // namespace
