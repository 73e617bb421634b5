// The partner screen: tiles and their prices, level steps paid in gold, diamonds and videos,
// the unlock announcement, MAX, the header's fighting power, storage across a restart, and the
// partner tutorial. Driven through the screen's own buttons on a headless world.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/FriendUI.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/KeepString.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "game/services/Net_http.h"
#include "game/services/SdkStartup.h"
#include "game/ui/HeadInfor.h"
#include "tests/game/GameFixture.h"

namespace {

// Partners of the shipped table and the price of their first steps.
constexpr int kRex = 0;    // gold: 500 to unlock, 220 from level 1
// These ids are also the numbers in the tile names and the indexes into kKeys, so the order of all
// three has to agree.
constexpr int kBruno = 1;  // videos: 3 to unlock, 2 at level 10
constexpr int kEmber = 2;  // gold: 3000 to unlock
constexpr int kVolt = 4;   // diamonds: 8 to unlock
// The keys of their stored levels (their English names), usable before the tables load.
const std::string kKeys[] = {"Rex", "Bruno", "Ember", "Magma Mech", "Volt", "Whiskers"};

// Logs the type of every message the bus delivers to it, in order. It outlives the worlds of a
// test, so it has to leave the old bus before each world goes and join the new one afterwards.
class Recorder : public FrameWork::IMessage {
  public:
    std::vector<std::string> seen;
    void message(const FrameWork::s_message& m) override { seen.emplace_back(m.m_type.str()); }
    int Count(const std::string& type) const {
        int n = 0;
        // The comparison adds 1 or 0, so the count covers everything heard since the log was last
        // cleared, including messages posted while the screen opened.
        for (const auto& s : seen) n += s == type;
        return n;
    }
};

// The defaults describe a player with too little gold for Rex (100 against 500) but enough
// diamonds for Volt (10 against 8). Designated initialisers let a test name just the fields it
// cares about, in the order declared here.
struct ScreenSetup {
    double gold = 100;
    double diamonds = 10;
    int teacher = 0;
    int maxLv = 0;
    int maxHeroLv = 0;
    // Two kinds of key share this map: "Rex" holds a level, while "Bruno0" holds the videos
    // watched for the step that leaves level 0.
    std::map<std::string, int> keys;  // stored partner levels and video counts
};

class PartnerScreenTest : public GameFixture {
  protected:
    PartnerScreenTest() {
        ResetOutsideServices();
        // In this mode a video's reward arrives within the frames Press runs, so a test can check
        // the result straight after pressing.
        AdProvider::mode = AdProvider::Mode::Instant;
    }
    ~PartnerScreenTest() override {
        // The recorder is a member of this class and is destroyed before the base, so it must be
        // off the bus by then. The bus may not exist, hence the null check.
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&recorder);
        world.reset();
        ResetOutsideServices();
        AdProvider::mode = AdProvider::Mode::Available;
    }

    // Fills the store the way a previous session would have left it. It has to run before
    // GameDate::Instance() in Reopen, which is where the saved record is taken up.
    void Save(const ScreenSetup& setup) {
        Date record;
        record.goldNum = setup.gold;
        record.diamondNum = setup.diamonds;
        record.newHandTeacherNum = setup.teacher;
        record.maxLv = setup.maxLv;
        record.maxHeroLv = setup.maxHeroLv;
        record.UUID = "test-device";
        record.language = 2;  // the English texts
        store->SetString(KeepString::keepStr, record.ToJson());
        // Levels and video counts live under their own integer keys beside the JSON record, so
        // both have to be written for a complete save.
        for (const auto& [key, value] : setup.keys) store->SetInt(key, value);
    }

    // Opens the screen as the main menu's partners button does, with a header beside it.
    FriendUI* Open(const ScreenSetup& setup = {}) {
        Save(setup);
        return Reopen();
    }
    // Builds the screen from whatever the store holds, without saving first. That is what lets a
    // test look at the state left by an earlier world.
    FriendUI* Reopen() {
        GameDate::Instance();
        RegisterContent();
        AdVideoPlay::Instance();
        auto* canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* header = world->CreateGameObject<engine::RectTransform>("HeadInfor", canvas->transform);
        headInfor = header->AddComponent<HeadInfor>();
        // The header's text is wired by hand, before the first frame, so fighting power has
        // somewhere to appear.
        headInfor->fightNumText =
            world->CreateGameObject<engine::RectTransform>("fightNumText", header->transform)
                ->AddComponent<engine::Text>();
        uiParent = world->CreateGameObject<engine::RectTransform>("beginUIParent", canvas->transform);
        static_cast<engine::RectTransform*>(uiParent->transform)->Stretch();
        // The recorder joins before the panel is created, so messages sent during opening are
        // counted too. The tutorial case that ends at once relies on this.
        FrameWork::cmessage_center::instance()->add_handle(&recorder);
        Frames(1);
        Sys::Instance().CreatePanel("friendPanel", uiParent->transform);
        // Creating the panel is not the whole opening: this message follows it, and the frames
        // after it let the screen fill its tiles.
        FrameWork::cmessage_center::Post(FrameWork::msg::friendPanelOpen);
        Frames(3);
        screen = world->FindObjectOfType<FriendUI>();
        return screen;
    }
    // A new world on the same store, or on a wiped one for the next case of a table.
    void Restart(bool wipe = false) {
        // Wiping lets the next row of a table start from nothing; without it, levels bought in one
        // case would carry over into the next.
        if (wipe) store->DeleteAll();
        // The recorder lives on while its world is replaced, so it leaves the bus first and is
        // added again by Reopen.
        if (auto* bus = FrameWork::cmessage_center::existingInstance()) bus->remove_handle(&recorder);
        recorder.seen.clear();
        world.reset();
        ResetGameState();
        ResetOutsideServices();
        // The new world is made only after the old one and the game state are gone. Until Reopen
        // runs, screen, uiParent and headInfor still point into the old world and must not be
        // used.
        world = std::make_unique<engine::World>(Services());
    }

    // Paths start at the screen's root. The check is an EXPECT because ASSERT macros cannot be
    // used in a function that returns a value; a missing part is reported with its path and comes
    // back as null.
    engine::Transform* Part(const std::string& path) const {
        engine::Transform* t = screen->transform->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    engine::Transform* TilePart(int id, const std::string& path) const {
        // TilePart(0, "mask") looks up "friendGridGroups/friendGrids0/mask"; an empty path gives
        // the tile itself, with no trailing slash.
        return Part("friendGridGroups/friendGrids" + std::to_string(id) + (path.empty() ? "" : "/" + path));
    }
    std::string TileText(int id, const std::string& path) const {
        return TilePart(id, path)->gameObject->GetComponent<engine::Text>()->text;
    }
    std::string Price(int id) const { return TileText(id, "upLvButton/upLvNumText"); }
    std::string ButtonSprite(int id) const {
        return TilePart(id, "upLvButton")->gameObject->GetComponent<engine::Image>()->sprite;
    }
    // Looks at the whole chain of parents, so a part that is switched on inside a hidden panel
    // counts as hidden.
    bool Active(engine::Transform* t) const { return t && t->gameObject->activeInHierarchy(); }
    void Press(engine::Transform* t) {
        ASSERT_NE(t, nullptr);
        t->gameObject->GetComponent<engine::Button>()->Press();
        // The frames give the messages, and an instant video's reward, time to reach the screen
        // before the test goes on.
        Frames(3);
    }
    void PressPrice(int id) { Press(TilePart(id, "upLvButton")); }
    // Reads the store and not the tile, so it proves that a step was saved. A missing key reads as
    // 0, the locked level.
    int Level(int id) const { return static_cast<int>(store->GetInt(kKeys[id], 0)); }
    Date& date() { return GameDate::Instance().date; }
    // The offer hangs under uiParent, beside the screen, so Part cannot find it. It may not have
    // been created yet, which counts as not shown.
    bool OfferShown() const {
        engine::Transform* offer = uiParent->transform->Find("needMoreAdPanel");
        return offer && offer->gameObject->activeInHierarchy();
    }

    engine::GameObject* uiParent = nullptr;
    FriendUI* screen = nullptr;
    HeadInfor* headInfor = nullptr;
    Recorder recorder;
};

// ---- a fresh save

TEST_F(PartnerScreenTest, WithNothingStoredEveryPartnerIsLockedAndSaysHowItUnlocks) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(FriendUI::PartnerCount(), 6);
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(TileText(id, "friendLvText"), "0") << id;
        EXPECT_TRUE(Active(TilePart(id, "mask"))) << id;
        EXPECT_FALSE(Active(TilePart(id, "mask/maskText"))) << id;
        EXPECT_EQ(TilePart(id, "friendImage")->gameObject->GetComponent<engine::Image>()->sprite,
                  "friends/" + std::to_string(id));
    }
    const std::map<int, std::string> how = {
        {kRex, "Unlock with gold"}, {kBruno, "Unlock with videos"}, {kVolt, "Unlock with diamonds"}};
    for (const auto& [id, text] : how) {
        Press(TilePart(id, "friendImage"));
        EXPECT_EQ(screen->chooseShowFriendId, id);
        EXPECT_NE(screen->friendShowTexts[4]->text.find(text), std::string::npos)
            << screen->friendShowTexts[4]->text;
        // Selecting a tile also passes on the name of the model to show, taken here from the
        // partner's level 0 row.
        EXPECT_EQ(Sys::Instance().friendModelName, FriendUI::PartnerReturn(id, 0).modelNum);
        EXPECT_TRUE(Active(TilePart(id, "roundBg")));
    }
    // One message per press is the least; opening the screen may add more.
    EXPECT_EQ(recorder.Count("modelFriendChange") >= 3, true);
    // The map is walked in order of id, so Volt was pressed last and Rex must have lost its ring.
    EXPECT_FALSE(Active(TilePart(kRex, "roundBg")));
}

TEST_F(PartnerScreenTest, TilesKeepTheLastStarsOfFiveLit) {
    ASSERT_TRUE(Open({.keys = {{"Rex", 50}}}));  // Rex has 3 stars at level 50, Bruno 2 at level 0
    auto lit = [&](int id) {
        std::string pattern;
        for (int i = 0; i < 5; ++i)
            pattern += Active(TilePart(id, "starBg/star" + std::to_string(i))) ? '*' : '.';
        return pattern;
    };
    // Stars fill from the right: with three of them slots 2, 3 and 4 are lit, with two only 3 and
    // 4.
    EXPECT_EQ(lit(kRex), "..***");
    EXPECT_EQ(lit(kBruno), "...**");
    EXPECT_EQ(lit(3), "..***");
}

TEST_F(PartnerScreenTest, AStarEarnedByALevelStepLightsOnTheTile) {
    ASSERT_TRUE(Open({.gold = 1e6, .keys = {{"Rex", 24}}}));  // the step to 25 earns a second star
    auto lit = [&] {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += Active(TilePart(kRex, "starBg/star" + std::to_string(i)));
        return n;
    };
    EXPECT_EQ(lit(), 1);
    PressPrice(kRex);
    EXPECT_EQ(Level(kRex), 25);
    EXPECT_EQ(lit(), 2);
    // One star lights slot 4, so the second has to appear in slot 3.
    EXPECT_TRUE(Active(TilePart(kRex, "starBg/star3")));
}

TEST_F(PartnerScreenTest, ArrowsWrapAroundThePartners) {
    ASSERT_TRUE(Open());
    // The screen starts on partner 0, so one step back must give 5 and one step forward from there
    // 0 again.
    Press(Part("friendInforCard/LastFriendShow"));
    EXPECT_EQ(screen->chooseShowFriendId, 5);
    EXPECT_TRUE(Active(TilePart(5, "roundBg")));
    Press(Part("friendInforCard/NextFriendShow"));
    EXPECT_EQ(screen->chooseShowFriendId, 0);
    Press(Part("friendInforCard/NextFriendShow"));
    EXPECT_EQ(screen->chooseShowFriendId, 1);
}

// ---- gold and diamonds: the balance must be greater than the price

TEST_F(PartnerScreenTest, GoldAndDiamondStepsNeedMoreThanThePrice) {
    struct Case {
        const char* name;
        int id;
        int level;
        double gold, diamonds;
        // The payment and the button's look are separate expectations because they differ when the
        // balance equals the price: 500 gold shows green for a price of 500, yet the purchase is
        // refused.
        bool paid;
        std::string affordableLook;  // the button's sprite before the press
    };
    const Case cases[] = {
        {"gold above the price", kRex, 0, 501, 10, true, "button_green"},
        {"gold equal to the price", kRex, 0, 500, 10, false, "button_green"},
        {"gold below the price", kRex, 0, 499, 10, false, "button_grey"},
        {"gold step after the unlock", kEmber, 1, 441, 0, true, "button_green"},
        {"diamonds above the price", kVolt, 0, 100, 9, true, "button_green"},
        {"diamonds equal to the price", kVolt, 0, 100, 8, false, "button_green"},
        {"diamonds enough, gold below the price", kVolt, 0, 5, 50, true, "button_grey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSetup setup{.gold = c.gold, .diamonds = c.diamonds};
        // Level 0 is left out of the store, so locked partners are tested with a missing key, as
        // on a first start.
        if (c.level > 0) setup.keys[kKeys[c.id]] = c.level;
        ASSERT_TRUE(Open(setup));
        // The row of the present level holds the price of the step that leaves it.
        const Partner& row = FriendUI::PartnerReturn(c.id, c.level);
        EXPECT_EQ(Price(c.id), std::to_string(row.upgradeCost));
        EXPECT_EQ(ButtonSprite(c.id), c.affordableLook);
        PressPrice(c.id);
        EXPECT_EQ(Level(c.id), c.paid ? c.level + 1 : c.level);
        // A refused purchase and the offer go together: exactly one of a new level or the offer
        // must come out of a press.
        EXPECT_EQ(OfferShown(), !c.paid);
        const bool diamondPriced = row.currencyType == 3;
        // Both balances are checked so that a step cannot draw on the wrong one. With 501 gold,
        // Rex leaves 501 − 500 = 1 and the 10 diamonds stay.
        EXPECT_EQ(date().goldNum, c.gold - (c.paid && !diamondPriced ? row.upgradeCost : 0));
        EXPECT_EQ(date().diamondNum, c.diamonds - (c.paid && diamondPriced ? row.upgradeCost : 0));
        // Paid or refused, no request may stay pending, or a later video reward would be credited
        // to this partner.
        EXPECT_EQ(screen->buyRequstId, -1);
        Restart(/*wipe=*/true);
    }
}

TEST_F(PartnerScreenTest, OneMoreGoldThanThePriceBuysAfterTheOffer) {
    ASSERT_TRUE(Open({.gold = 500}));
    PressPrice(kRex);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(Sys::Instance().needMoreType, 1);
    // Adds a single gold piece, 500 to 501, the smallest balance that is greater than the price.
    // The purchase then leaves 1.
    GameDate::Instance().DateNumChange(0, 0, 1);
    PressPrice(kRex);
    EXPECT_EQ(Level(kRex), 1);
    EXPECT_EQ(date().goldNum, 1);
}

TEST_F(PartnerScreenTest, AGoldUnlockIsAnnouncedAtOnceAndSelectsThePartner) {
    ASSERT_TRUE(Open({.gold = 10000}));
    // Another partner is selected first, so the later check on Rex shows that the unlock itself
    // moved the selection.
    Press(TilePart(3, "friendImage"));
    PressPrice(kRex);
    EXPECT_TRUE(Active(Part("newHeroPanel")));
    EXPECT_EQ(Part("newHeroPanel/window/newHeroImage")->gameObject->GetComponent<engine::Image>()->sprite,
              "friends/0");
    EXPECT_EQ(screen->chooseShowFriendId, kRex);
    EXPECT_FALSE(Active(TilePart(kRex, "mask")));
    EXPECT_EQ(Price(kRex), "220");
    EXPECT_NE(screen->friendShowTexts[4]->text.find("Unlocked"), std::string::npos);
    Press(Part("newHeroPanel/window/NewHeroPaneClose"));
    EXPECT_FALSE(Active(Part("newHeroPanel")));
}

// ---- videos: one per press, the step completes on the video that reaches the count

TEST_F(PartnerScreenTest, VideoStepsCountEachRewardUnderTheLevelsOwnKey) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Price(kBruno), "0/3");
    EXPECT_EQ(ButtonSprite(kBruno), "button_blue");
    const char* after[] = {"1/3", "2/3"};
    // Every video adds one to the count on the price button, while the level stays 0 until the
    // third.
    for (const char* text : after) {
        PressPrice(kBruno);
        EXPECT_EQ(Price(kBruno), text);
        EXPECT_EQ(Level(kBruno), 0);
        EXPECT_FALSE(Active(Part("newHeroPanel"))) << "announced before the last video";
    }
    PressPrice(kBruno);
    EXPECT_EQ(Level(kBruno), 1);
    // The key joins the name and the level being left, so the finished count stays under "Bruno0"
    // and level 1 starts with no key of its own.
    EXPECT_EQ(store->GetInt("Bruno0"), 3);
    EXPECT_FALSE(store->HasKey("Bruno1"));
    EXPECT_TRUE(Active(Part("newHeroPanel")));
    EXPECT_EQ(screen->chooseShowFriendId, kBruno);
    EXPECT_EQ(Price(kBruno), "330");  // level 1 is paid in gold
    // The header is told to refresh for each of the three videos, not just for the one that
    // completes the step.
    EXPECT_EQ(recorder.Count("headInforRead") >= 3, true);
}

TEST_F(PartnerScreenTest, AVideoRewardWithNoRequestPendingPaysNothing) {
    ASSERT_TRUE(Open());
    // The reward message carries no partner; the screen knows whom to credit from buyRequstId, and
    // no button has set it here.
    FrameWork::cmessage_center::Post(FrameWork::msg::FriendUIAD);
    Frames(2);
    for (int id = 0; id < 6; ++id) EXPECT_EQ(Level(id), 0);
    EXPECT_FALSE(store->HasKey("Bruno0"));
}

// ---- what each step posts and reports

TEST_F(PartnerScreenTest, PowerIconsFlyOnlyForStepsAboveLevelOneInGoldOrVideos) {
    struct Case {
        const char* name;
        int id;
        int level;
        // Set to one below what the step needs (2 of 3, 1 of 2), so that a single press completes
        // it.
        int videosWatched;
        int fightEffects;
    };
    const Case cases[] = {
        {"gold unlock", kRex, 0, 0, 0},
        {"gold step 1 to 2", kRex, 1, 0, 1},
        {"diamond unlock", kVolt, 0, 0, 0},
        {"video unlock", kBruno, 0, 2, 0},
        {"video step 10 to 11", kBruno, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenSetup setup{.gold = 1e6, .diamonds = 100};
        if (c.level > 0) setup.keys[kKeys[c.id]] = c.level;
        // Builds the key of the step's own count, such as "Bruno10" with 1 video watched.
        if (c.videosWatched > 0) setup.keys[kKeys[c.id] + std::to_string(c.level)] = c.videosWatched;
        ASSERT_TRUE(Open(setup));
        PressPrice(c.id);
        EXPECT_EQ(Level(c.id), c.level + 1);
        // The exact count also covers the opening, so a screen that sent the effect on being shown
        // would fail here.
        EXPECT_EQ(recorder.Count("FightEffect"), c.fightEffects);
        EXPECT_GE(recorder.Count("headInforRead"), 1);
        Restart(/*wipe=*/true);
    }
}

TEST_F(PartnerScreenTest, GoldStepsReportTheSpendingAndEveryLevelGained) {
    ASSERT_TRUE(Open({.gold = 1e6, .diamonds = 100}));
    PressPrice(kRex);
    PressPrice(kVolt);
    std::vector<std::string> lines;
    // Puts each report on one line, so the comparison covers the number, the order and the fields
    // of all of them together.
    for (const HttpForm& f : Reports(Http_OP::PROP))
        lines.push_back(Field(f, "prop_id") + " " + Field(f, "prop_type") + " " + Field(f, "prop_num") + " " +
                        Field(f, "prop_source"));
    // Rex gives two lines, the 500 gold spent and the level gained; Volt gives only its level. The
    // partner items are numbered 3 + id, hence Item_3 for Rex and Item_7 for Volt.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Item_0 0 500 Consume", "Item_3 1 1 System", "Item_7 1 1 System"}));
}

// ---- MAX

TEST_F(PartnerScreenTest, LevelNinetyNineIsMaxAndSellsNoMore) {
    // Ember starts at the limit and Rex one step below it, so both the state at MAX and the step
    // into it are tested.
    ASSERT_TRUE(Open({.gold = 1e9, .keys = {{"Rex", 98}, {"Ember", 99}}}));
    EXPECT_EQ(Price(2), "MAX");
    EXPECT_EQ(ButtonSprite(2), "button_grey");
    EXPECT_FALSE(TilePart(2, "upLvButton")->gameObject->GetComponent<engine::Button>()->interactable);
    // Calls the request directly, past the disabled button, to show that the limit holds there as
    // well.
    screen->FriendUpRequest(2);
    Frames(2);
    EXPECT_EQ(Level(2), 99);

    PressPrice(kRex);
    EXPECT_EQ(Level(kRex), 99);
    EXPECT_EQ(Price(kRex), "MAX");
    // With 1e9 gold the price cannot be the obstacle, so a level still at 99 means the limit
    // stopped it.
    PressPrice(kRex);
    EXPECT_EQ(Level(kRex), 99);
}

// ---- the header's fighting power

TEST_F(PartnerScreenTest, FightingPowerRisesFiftyPerLevelOfTheFirstTwoPartners) {
    ASSERT_TRUE(Open({.gold = 1e6, .diamonds = 100, .maxHeroLv = 4}));
    struct Step {
        int id;
        int power;
    };
    // Power stands at 500 before the first step. Rex's levels bring 550, 600 and finally 650,
    // while the unlocks of Ember and Volt in between leave it unchanged.
    const Step steps[] = {{kRex, 550}, {kRex, 600}, {kEmber, 600}, {kVolt, 600}, {kRex, 650}};
    for (const Step& s : steps) {
        PressPrice(s.id);
        EXPECT_EQ(date().fightNum, s.power) << "after partner " << s.id;
        EXPECT_EQ(headInfor->fightNumText->text, std::to_string(s.power));
    }
    // Setting the pending partner and 2 watched videos by hand makes the message below the third
    // reward. Bruno's first level then takes 650 to 700.
    screen->buyRequstId = kBruno;  // a video reward completes Bruno's unlock
    store->SetInt("Bruno0", 2);
    FrameWork::cmessage_center::Post(FrameWork::msg::FriendUIAD);
    Frames(3);
    EXPECT_EQ(date().fightNum, 700);
}

// ---- storage

TEST_F(PartnerScreenTest, LevelsAndVideoCountsSurviveARestart) {
    ASSERT_TRUE(Open({.gold = 1e6, .diamonds = 100}));
    PressPrice(kRex);
    PressPrice(kRex);
    PressPrice(kVolt);
    PressPrice(kBruno);
    Restart();
    // Reopen and not Open, because Open would save a fresh record over the one being tested.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(TileText(kRex, "friendLvText"), "2");
    EXPECT_EQ(TileText(kVolt, "friendLvText"), "1");
    // An unfinished step keeps its count: the one video watched before the restart is still
    // credited.
    EXPECT_EQ(Price(kBruno), "1/3");
    EXPECT_FALSE(Active(TilePart(kRex, "mask")));
    EXPECT_TRUE(Active(TilePart(kBruno, "mask")));
    EXPECT_EQ(date().goldNum, 1e6 - 500 - 220);
    // Volt's unlock cost 8 of the 100 diamonds.
    EXPECT_EQ(date().diamondNum, 92);
}

// ---- the partner tutorial (step 7)

TEST_F(PartnerScreenTest, TheTutorialGivesTheFirstPartnerAndEndsOnItsClosingButton) {
    ASSERT_TRUE(Open({.teacher = 7, .maxLv = 2}));
    EXPECT_TRUE(Active(Part("teacherSevenPanel0")));
    Frames(10);
    // The pointer moved onto the first partner's price button.
    EXPECT_NEAR(Part("teacherSevenPanel0/newTeacherButton")->position().x,
                TilePart(kRex, "upLvButton")->position().x, 0.5f);
    // The tutorial has its own button on top of the tile, so the unlock is pressed there and not
    // on the price button.
    Press(Part("teacherSevenPanel0/newTeacherButton/TeacherFriendUnlock"));
    EXPECT_EQ(Level(kRex), 1);
    // The player's 100 gold would not pay the 500, so the tutorial's gift of 2000 has to cover it;
    // 1600 is left.
    EXPECT_EQ(date().goldNum, 100 - 500 + 2000);
    EXPECT_TRUE(Active(Part("newHeroPanel")));
    Frames(10);
    EXPECT_FALSE(Active(Part("teacherSevenPanel0")));
    EXPECT_TRUE(Active(Part("teacherSevenPanel1")));
    // Reads the saved record and not the live one. The step is already 0 before the closing button
    // is pressed, so leaving the game at this point would not bring the tutorial back.
    auto stored = Date::FromJson(store->GetString(KeepString::keepStr));
    EXPECT_EQ(stored.value->newHandTeacherNum, 0);

    // One press closes the last tutorial panel together with the announcement underneath.
    Press(Part("teacherSevenPanel1/TeacherSevenButtonClick"));
    EXPECT_FALSE(Active(Part("teacherSevenPanel1")));
    EXPECT_FALSE(Active(Part("newHeroPanel")));
    // A count of 1 means that each message came from the closing button and was not sent twice.
    EXPECT_EQ(recorder.Count("teacherSixOver"), 1);
    EXPECT_EQ(recorder.Count("shopCanOpen"), 1);
}

TEST_F(PartnerScreenTest, TheTutorialWaitsForTheThirdStageAndEndsAtOnceWhenAlreadyDone) {
    struct Case {
        const char* name;
        ScreenSetup setup;
        bool prompt;
        // A step still at 7 means the tutorial is waiting for a later visit; 0 means that it is
        // over.
        int stepAfter;
        int shopCanOpen;
    };
    // Only the last row changes the step: Rex at level 3 leaves nothing to teach, so the tutorial
    // ends without a prompt and the shop is opened all the same.
    const Case cases[] = {
        {"stage 2 not reached", {.teacher = 7, .maxLv = 1}, false, 7, 0},
        {"tutorial over", {.teacher = 0, .maxLv = 5}, false, 0, 0},
        {"first partner already unlocked", {.teacher = 7, .maxLv = 2, .keys = {{"Rex", 3}}}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.setup));
        Frames(10);
        EXPECT_EQ(Active(Part("teacherSevenPanel0")), c.prompt);
        EXPECT_EQ(date().newHandTeacherNum, c.stepAfter);
        EXPECT_EQ(recorder.Count("shopCanOpen"), c.shopCanOpen);
        Restart(/*wipe=*/true);
    }
}

}  // namespace
