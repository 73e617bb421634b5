// The save holder: first launch, reloads, currency changes, the stage choice and damaged records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/core/StrUtil.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"

using FrameWork::cmessage_center;
using FrameWork::IMessage;
using FrameWork::s_message;

namespace {

// Runs the save holder against an in-memory settings store. A test writes a record under the save
// key and calls GameDate::Instance(), which loads it on first use, then compares the live date
// with what Stored() parses back from the store. The holder outlives a loop pass, so tests that
// try several records call GameDate::ResetInstance() before writing the next one. TypeLog listens
// on the message bus, which delivers during world frames, so frames have to run before its list is
// read.
class TypeLog : public IMessage {
  public:
    std::vector<std::string> types;
    void message(const s_message& m) override { types.emplace_back(m.m_type.str()); }
};

class GameDateTest : public GameFixture {
  protected:
    // Parses the record as the store holds it now, so an expectation on the result proves that a
    // save took place and not just a change in memory. A failed parse is recorded as a test
    // failure and a default Date comes back, so the caller never dereferences an empty value.
    Date Stored() {
        auto parsed = Date::FromJson(store->GetString(KeepString::keepStr));
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        return parsed.Ok() ? *parsed.value : Date{};
    }
};

TEST_F(GameDateTest, AFreshInstallSavesTheDefaultRecordAndKeepsTelemetryStillToSend) {
    // The one key present when the holder first loads; the first-launch save has to leave it in
    // place.
    const std::string queued = KeepString::telemetryQueueStr + "00000000000000000001";
    store->SetString(queued, "a report from before the first launch");
    device.uniqueId = "device-42";
    device.language = "en_US";
    GameDate& data = GameDate::Instance();
    // Compares the complete key list, so any further key written on a first launch fails here too.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{KeepString::keepStr, queued}));
    Date saved = Stored();
    EXPECT_EQ(saved.goldNum, 100);
    EXPECT_EQ(saved.diamondNum, 10);
    EXPECT_EQ(saved.handboomNum, 1);
    EXPECT_EQ(saved.newHandTeacherNum, 1);
    EXPECT_EQ(saved.language, 2);
    EXPECT_EQ(saved.UUID, "device-42");
    EXPECT_EQ(saved.Country, "CN");
    // The tables are there from the first launch on, so the first loading screen already
    // speaks the device's language.
    EXPECT_FALSE(data.heroManager.heroArray.empty());
    EXPECT_FALSE(data.shops.shopArray.empty());
    EXPECT_EQ(StrUtil::GetText("加载中"), "Loading");
    EXPECT_TRUE(GameDate::loadError().empty()) << GameDate::loadError();
}

TEST_F(GameDateTest, TheSystemLanguageDecidesTheFirstLanguage) {
    struct Case {
        const char* system;
        int language;
    };
    // The Chinese names give 1 with or without a script or region suffix, as in zh and zh_TW; the
    // other names give 2.
    for (const Case& c : std::vector<Case>{{"ChineseSimplified", 1},
                                           {"ChineseTraditional", 1},
                                           {"Chinese", 1},
                                           {"zh", 1},
                                           {"zh_TW", 1},
                                           {"English", 2},
                                           {"en", 2},
                                           {"", 2}})
        EXPECT_EQ(Sys::LanguageFor(c.system), c.language) << c.system;
}

TEST_F(GameDateTest, ReloadDropsUnsavedChangesAndZeroesTheRunGold) {
    Date stored;
    stored.goldNum = 555;
    // Stored as 77 so that the zero expected below can come from nowhere but the load.
    stored.nowGoldNum = 77;
    store->SetString(KeepString::keepStr, stored.ToJson());
    GameDate& data = GameDate::Instance();
    EXPECT_EQ(data.date.goldNum, 555);
    EXPECT_EQ(data.date.nowGoldNum, 0);
    // Changed in memory without a save, so LoadInfor() has to bring the stored 555 back.
    data.date.goldNum = 1;
    data.LoadInfor();
    EXPECT_EQ(data.date.goldNum, 555);
}

// One call of DateNumChange and the state expected after it, starting from 30 gold, 10 diamonds,
// score 0 and 1 grenade. Where num and dnum differ, the row shows which one counts: type 2 with
// num 3 and dnum 2.5 must give 10 + 2.5 = 12.5 diamonds, not 13.
struct NumChangeCase {
    const char* name;
    int type, num;
    double dnum;
    double gold, diamonds;
    int score, grenades;
    const char* posted;  // nullptr: nothing posted, nothing saved
};

TEST_F(GameDateTest, DateNumChangeChangesOneCurrencySavesAndTellsTheHeader) {
    const std::vector<NumChangeCase> cases = {
        {"gold may go below zero", 0, 0, -50, -20, 10, 0, 1, "headInforRead"},
        {"gold counts dnum, not num", 0, 7, 25, 55, 10, 0, 1, "headInforRead"},
        {"score counts num", 1, 5, 0, 30, 10, 5, 1, "scoreChange"},
        {"diamonds count dnum", 2, 3, 2.5, 30, 12.5, 0, 1, "headInforRead"},
        {"grenades count num", 3, 3, 3, 30, 10, 0, 4, "headInforRead"},
        {"an unknown type does nothing", 4, 9, 9, 30, 10, 0, 1, nullptr},
        {"a negative type does nothing", -1, 9, 9, 30, 10, 0, 1, nullptr},
    };
    for (const NumChangeCase& c : cases) {
        // Without the reset the holder would go on with the balances of the previous row and
        // ignore the record written below.
        GameDate::ResetInstance();
        Date start;
        start.goldNum = 30;
        store->SetString(KeepString::keepStr, start.ToJson());
        GameDate& data = GameDate::Instance();
        TypeLog log;
        cmessage_center::instance()->add_handle(&log);
        data.DateNumChange(c.type, c.num, c.dnum);
        // The change only queues its message; these frames let the bus deliver it to the log.
        Frames(2);
        // The bus was given the address of a local, so the log must leave it before this pass
        // ends.
        cmessage_center::instance()->remove_handle(&log);
        Date saved = Stored();
        EXPECT_EQ(saved.goldNum, c.gold) << c.name;
        EXPECT_EQ(saved.diamondNum, c.diamonds) << c.name;
        EXPECT_EQ(saved.nowScore, c.score) << c.name;
        EXPECT_EQ(saved.handboomNum, c.grenades) << c.name;
        EXPECT_EQ(data.date.goldNum, c.gold) << c.name;
        std::vector<std::string> expected;
        if (c.posted) expected.push_back(c.posted);
        // Comparing the whole list also catches a message sent twice or an extra one of another
        // type.
        EXPECT_EQ(log.types, expected) << c.name;
    }
}

TEST_F(GameDateTest, TheStageFollowsNowLvClampedToTheTable) {
    struct Case {
        int nowLv;
        bool last;  // else the row itself
    };
    // A level of -5 must give row 0 and 100000 the last row, while 0 and 7 pick their own rows.
    for (const Case& c : std::vector<Case>{{-5, false}, {0, false}, {7, false}, {100000, true}}) {
        GameDate::ResetInstance();
        Date start;
        start.nowLv = c.nowLv;
        store->SetString(KeepString::keepStr, start.ToJson());
        GameDate& data = GameDate::Instance();
        const auto& rows = data.stages.stageArray;
        // Row 7 has to exist and must not be the last row, or the plain lookup could not be told
        // from the clamp.
        ASSERT_GT(rows.size(), 8u);
        const Stage& expected = c.last ? rows.back() : rows[static_cast<size_t>(std::max(c.nowLv, 0))];
        EXPECT_EQ(data.stage.id, expected.id) << "nowLv " << c.nowLv;
        EXPECT_EQ(data.stage.stageMap, expected.stageMap) << "nowLv " << c.nowLv;
    }
}

TEST_F(GameDateTest, AnUnreadableRecordIsSetAsideWithoutWipingTheOtherKeys) {
    const std::vector<std::string> damaged = {
        "{\"goldNum\": 12",  // cut short
        "not json at all",   //
        "[1, 2, 3]",         // not a record
    };
    for (const std::string& text : damaged) {
        GameDate::ResetInstance();
        // Also removes the copy set aside in the previous pass, which could otherwise hide a
        // missing one in this pass.
        store->DeleteAll();
        store->SetString(KeepString::keepStr, text);
        store->SetString(KeepString::gridInforStr, "{\"gridList\":[]}");
        store->SetInt(KeepString::signNumStr, 4);
        GameDate& data = GameDate::Instance();
        EXPECT_EQ(store->GetString(GameDate::kUnreadableKey), text);
        EXPECT_EQ(store->GetString(KeepString::gridInforStr), "{\"gridList\":[]}") << text;
        EXPECT_EQ(store->GetInt(KeepString::signNumStr), 4) << text;
        Date saved = Stored();
        EXPECT_EQ(saved.goldNum, 100) << text;
        EXPECT_EQ(saved.UUID, device.uniqueId) << text;
        EXPECT_EQ(data.date.goldNum, 100) << text;
        EXPECT_FALSE(data.heroManager.heroArray.empty()) << "not a first launch: the tables load";
    }
}

// A value that cannot be read (the null an overflowed gold was once saved as, the wrong kind, a
// fraction in a count) costs the player that field alone, never the stage they reached.
TEST_F(GameDateTest, AFieldThatCannotBeReadResetsThatFieldOnly) {
    // Four fields are unreadable in different ways: null, text for a number, a fraction in a
    // count, and 1e12, which is beyond a 32-bit int. The fields around them are valid and must
    // keep their values.
    const std::string text =
        R"({"goldNum": null, "diamondNum": 33, "nowLv": 4, "maxLv": 4, "maxHeroLv": 5,)"
        R"( "handboomNum": "lots", "newHandTeacherNum": 2.5, "nowScore": 1e12, "UUID": "old-device"})";
    store->SetString(KeepString::keepStr, text);
    store->SetInt(KeepString::signNumStr, 4);
    GameDate& data = GameDate::Instance();
    // Checks the live record and the saved one alike, so the defaults must have been written back
    // as well.
    for (const Date& date : {data.date, Stored()}) {
        EXPECT_EQ(date.nowLv, 4);
        EXPECT_EQ(date.maxLv, 4);
        EXPECT_EQ(date.maxHeroLv, 5);
        EXPECT_EQ(date.diamondNum, 33);
        EXPECT_EQ(date.UUID, "old-device");
        EXPECT_EQ(date.goldNum, 100);
        EXPECT_EQ(date.handboomNum, 1);
        EXPECT_EQ(date.newHandTeacherNum, 1);
        EXPECT_EQ(date.nowScore, 0);
    }
    EXPECT_EQ(store->GetString(GameDate::kUnreadableKey), text) << "the text is kept for a look";
    EXPECT_EQ(store->GetInt(KeepString::signNumStr), 4);
    // The stage is picked from the nowLv of 4 that survived, not from a default.
    EXPECT_EQ(data.stage.id, data.stages.stageArray[4].id);
}

TEST_F(GameDateTest, CurrenciesStayFiniteWhateverAmountACallerComputed) {
    store->SetString(KeepString::keepStr, Date{}.ToJson());
    GameDate& data = GameDate::Instance();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int type;
        double amount;
        double gold;
        double diamonds;
    };
    // The rows run in order on one holder and the expected columns are running balances. Infinite
    // and NaN amounts leave 100 and 10 untouched, 1e308 stops at kMostCurrency and stays there
    // when added again, and -1e308 takes the diamonds to the negative limit.
    const std::vector<Case> cases = {
        {0, inf, 100, 10},
        {0, -inf, 100, 10},
        {2, std::nan(""), 100, 10},
        {0, 1e308, Date::kMostCurrency, 10},
        {0, 1e308, Date::kMostCurrency, 10},
        {2, -1e308, Date::kMostCurrency, -Date::kMostCurrency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.amount));
        data.DateNumChange(c.type, 0, c.amount);
        EXPECT_EQ(data.date.goldNum, c.gold);
        EXPECT_EQ(data.date.diamondNum, c.diamonds);
        // Reads the saved text back, since a value that is not finite would not survive as a JSON
        // number.
        EXPECT_EQ(Stored().goldNum, c.gold);
    }
}

// Only the record starts again: a missing record beside the player's other keys is a damaged
// save, not a first launch, and an integer or empty text is as unreadable as broken JSON.
TEST_F(GameDateTest, AMissingEmptyOrNonTextRecordKeepsEveryOtherKey) {
    struct Case {
        const char* name;
        // Puts this row's damage into the emptied store before the player's other keys are added.
        std::function<void(engine::SettingsStore&)> store;
        const char* keptAside;  // nullptr: nothing to keep
    };
    const std::vector<Case> cases = {
        {"missing", [](engine::SettingsStore&) {}, nullptr},
        {"an integer", [](engine::SettingsStore& s) { s.SetInt(KeepString::keepStr, 7); }, "7"},
        {"empty text", [](engine::SettingsStore& s) { s.SetString(KeepString::keepStr, ""); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDate::ResetInstance();
        store->DeleteAll();
        c.store(*store);
        store->SetString(KeepString::gridInforStr, "{\"gridList\":[]}");
        store->SetInt("heroUpString4", 2);
        store->SetInt("Rex", 12);
        GameDate& data = GameDate::Instance();
        EXPECT_EQ(store->GetString(KeepString::gridInforStr), "{\"gridList\":[]}");
        EXPECT_EQ(store->GetInt("heroUpString4"), 2);
        EXPECT_EQ(store->GetInt("Rex"), 12);
        // A missing record leaves no copy behind, while the integer 7 is kept as the text "7".
        EXPECT_EQ(store->HasKey(GameDate::kUnreadableKey), c.keptAside != nullptr);
        if (c.keptAside) EXPECT_EQ(store->GetString(GameDate::kUnreadableKey), c.keptAside);
        EXPECT_EQ(Stored().goldNum, 100);
        EXPECT_EQ(Stored().UUID, device.uniqueId);
        EXPECT_FALSE(data.heroManager.heroArray.empty()) << "not a first launch: the tables load";
        EXPECT_TRUE(Reports(Http_OP::EQUIPSIGN).empty()) << "the device signed up long ago";
    }
}

TEST_F(GameDateTest, ARecordMissingFieldsTakesTheirDefaults) {
    // The tutorial step defaults to 1, so reading 0 back shows that an explicit zero is not taken
    // for a missing field.
    store->SetString(KeepString::keepStr, "{\"goldNum\": 999, \"newHandTeacherNum\": 0}");
    GameDate& data = GameDate::Instance();
    EXPECT_EQ(data.date.goldNum, 999);
    EXPECT_EQ(data.date.newHandTeacherNum, 0);
    EXPECT_EQ(data.date.diamondNum, 10);
    EXPECT_EQ(data.date.GameID, "200502");
    // A missing field is not damage, so no copy of the record is set aside.
    EXPECT_FALSE(store->HasKey(GameDate::kUnreadableKey));
}

TEST_F(GameDateTest, AMissingTableIsReportedByFileName) {
    platform::FolderAssetSource empty(std::filesystem::temp_directory_path() / "ringfire-no-assets");
    // Has to be swapped in before GameDate::Instance(), because that call loads the tables.
    world->services().assets = &empty;
    store->SetString(KeepString::keepStr, Date{}.ToJson());
    GameDate::Instance();
    EXPECT_NE(GameDate::loadError().find("Configs/"), std::string::npos) << GameDate::loadError();
    EXPECT_NE(GameDate::loadError().find(".json"), std::string::npos) << GameDate::loadError();
    // The other source is a local that dies with this test body, while the world lives on until
    // the fixture is destroyed.
    world->services().assets = &assets;
}

}  // namespace
