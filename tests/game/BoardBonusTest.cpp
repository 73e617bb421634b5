// The board's bonuses: the flying gift's timing and rewards, the three-level video offer and
// its cooldown, and the board's tutorial step.
#include <gtest/gtest.h>

#include <set>

#include "BoardFixture.h"
#include "engine/math/Random.h"
#include "engine/ui/Rect.h"
#include "game/board/BoardRules.h"
#include "game/core/MessageNames.h"

namespace {

// Checks the reward amounts in BoardRules directly, then the bonuses on a real board opened
// through BoardFixture. A panel test saves a record, opens the board, taps, drags or posts the
// message a watched video would send, and compares the panel with the stored record, the bus and
// the reports. Random draws are made repeatable by seeding the shared generator. The settings
// store outlives a world, so tests that play several cases call Restart and clear the store
// between them.
TEST(BoardGift, GoldAndHeroRewardsFollowTheHighestLevel) {
    // The four pairs fit 500 times (level + 1) squared: level 3 gives 500 * 16 = 8000 and level 10
    // gives 500 * 121 = 60500.
    const std::pair<int, int> gold[] = {{0, 500}, {3, 8000}, {4, 12500}, {10, 60500}};
    for (auto [highest, amount] : gold) EXPECT_EQ(BoardRules::GoldRewardFor(highest), amount) << highest;
    struct Case {
        int highest, lo, hi;
    };
    // The upper end is exclusive: for 10 the range 5 to 7 means level 5 or 6. The cases fit
    // highest - 5 to highest - 3, with the ends held at 0 and 1 or above, so 4 gives 0 to 1 and
    // not -1 to 1.
    for (Case c : {Case{0, 0, 1}, Case{4, 0, 1}, Case{6, 1, 3}, Case{10, 5, 7}}) {
        auto range = BoardRules::HeroGiftLevels(c.highest);
        EXPECT_EQ(range.lo, c.lo) << c.highest;
        EXPECT_EQ(range.hi, c.hi) << c.highest;
    }
}

class BoardBonusTest : public BoardFixture {
  protected:
    glm::vec2 Gift() const { return glm::vec2(panel->flyButton->position()); }
    glm::vec2 Rest() const { return glm::vec2(panel->wayPoint[0]->position()); }
    // Forces the three-level offer on a merge of the first two tiles.
    void MergeIntoOffer() {
        // Looks for a seed whose first draw brings the offer. The range and threshold tried here
        // have to match the merge's own draw, and the loop has no limit, so some seed must satisfy
        // them.
        for (uint64_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            // A copy, not a reference: putting it back after the trial draw lets the merge draw
            // the same value again. That holds only while nothing else draws during the drag.
            auto saved = engine::Random::Engine();
            const bool offer = engine::Random::Range(0, 10) >= 6;
            engine::Random::Engine() = saved;
            if (offer) break;
        }
        Drag(TilePos(0), TilePos(1));
        Frames(2);
        ASSERT_TRUE(panel->adThreePanel->activeSelf());
    }
};

TEST_F(BoardBonusTest, GiftStartsFlying20SecondsAfterOpeningAndAfterEachClosing) {
    OpenBoard();  // one second of frames already
    EXPECT_EQ(Gift(), Rest());
    // With the second spent in OpenBoard this makes 19 seconds, just short of the 20; the two
    // seconds further down reach 21.
    Frames(60 * 18);
    EXPECT_EQ(Gift(), Rest());
    EXPECT_FALSE(panel->canFly);
    Frames(60 * 2);
    EXPECT_TRUE(panel->canFly);
    Frames(30);
    EXPECT_NE(Gift(), Rest());

    panel->FlyButtonClick();
    EXPECT_TRUE(panel->luckPanel->activeSelf());
    const glm::vec2 before = Gift();
    Frames(10);
    EXPECT_NE(Gift(), before);  // it keeps flying while the reward shows
    panel->FlyNoGet();
    // Closing puts the gift back on its rest point at once, with no frame in between, and starts
    // the wait again from zero.
    EXPECT_EQ(Gift(), Rest());
    EXPECT_FALSE(panel->luckPanel->activeSelf());
    Frames(60 * 19);
    EXPECT_FALSE(panel->canFly);
    // 19 seconds plus 62 frames is two frames past the 20 seconds, a small margin for the step
    // that crosses the limit.
    Frames(62);
    EXPECT_TRUE(panel->canFly);
}

TEST_F(BoardBonusTest, TappingTheGiftDrawsOneOfThreeRewards) {
    OpenBoard({.maxHeroLv = 10});
    std::set<int> kinds;
    // The seeds are fixed, so every run sees the same draws, and sixty of them are enough for all
    // three kinds to turn up.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        panel->FlyButtonClick();
        kinds.insert(panel->flyType);
        const bool heroes = panel->flyType == 0;
        // Heroes have a view of their own; gold and grenades share the second one and differ by
        // its sprite.
        EXPECT_EQ(panel->luckShow[0]->activeSelf(), heroes);
        EXPECT_EQ(panel->luckShow[1]->activeSelf(), !heroes);
        switch (panel->flyType) {
            case 0:
                EXPECT_TRUE(panel->flyHeroLv == 5 || panel->flyHeroLv == 6) << panel->flyHeroLv;
                EXPECT_GE(panel->flyGiveNum, 1);
                EXPECT_LE(panel->flyGiveNum, 3);
                // Levels are stored from 0 and shown from 1, so a hero of level 5 reads "6".
                EXPECT_EQ(panel->getNumText[0]->text, std::to_string(panel->flyHeroLv + 1));
                EXPECT_EQ(panel->getNumText[1]->text, "X" + std::to_string(panel->flyGiveNum));
                break;
            case 1:
                EXPECT_EQ(panel->flyGiveNum, 60500);
                EXPECT_EQ(panel->luckImage[1]->sprite, panel->luckSprite[0]);
                break;
            case 2:
                EXPECT_GE(panel->flyGiveNum, 1);
                EXPECT_LE(panel->flyGiveNum, 3);
                EXPECT_EQ(panel->luckImage[1]->sprite, panel->luckSprite[1]);
                EXPECT_EQ(panel->getNumText[1]->text, "X" + std::to_string(panel->flyGiveNum));
                break;
        }
    }
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(BoardBonusTest, GiftRewardsArriveWithTheVideoMessage) {
    struct Case {
        int type, amount;
        const char* effect;
    };
    for (Case c : {Case{1, 500, "CoinFlyEffect"}, Case{2, 2, "HandboomEffect"}}) {
        SCOPED_TRACE(c.type);
        // Restart comes before the clearing, so anything the ending world still saves is wiped
        // too.
        Restart();
        store->DeleteAll();
        OpenBoard({.gold = 0});
        panel->FlyButtonClick();
        // Overwrites what the tap drew, so the outcome does not depend on the generator.
        panel->flyType = c.type;
        panel->flyGiveNum = c.amount;
        FrameWork::cmessage_center::Post(FrameWork::msg::FlyGiftGive);
        Frames(3);
        if (c.type == 1)
            EXPECT_EQ(Gold(), c.amount);
        else
            EXPECT_EQ(GameDate::Instance().date.handboomNum, 1 + c.amount);
        EXPECT_EQ(recorder.Count(c.effect), 1);
        EXPECT_FALSE(panel->luckPanel->activeSelf());
        const auto items = Reports(Http_OP::PROP);
        // Exactly one report per gift; the assertion also keeps items[0] from reading an empty
        // list.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(Field(items[0], "prop_id"), c.type == 1 ? "Item_0" : "Item_2");
        EXPECT_EQ(Field(items[0], "prop_source"), "Video");
        EXPECT_EQ(Field(items[0], "prop_num"), std::to_string(c.amount));
    }
}

TEST_F(BoardBonusTest, HeroGiftBeyondTheFreeSlotsIsLost) {
    OpenBoard({.maxHeroLv = 10, .tiles = std::vector<int>(10, 0)});
    panel->flyType = 0;
    panel->flyGiveNum = 3;
    panel->flyHeroLv = 5;
    panel->FlyGiftGet();
    // Ten tiles and a gift of three would need 13 places, but the board holds 12, so two heroes
    // land and the third is dropped.
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5}));
    EXPECT_EQ(StoredLevels(), Levels());
    EXPECT_TRUE(Reports(Http_OP::PROP).empty());
}

TEST_F(BoardBonusTest, ThreeLevelOfferAcceptedOrDeclined) {
    struct Case {
        bool accept;
        int level;
    };
    for (Case c : {Case{true, 5}, Case{false, 3}}) {
        SCOPED_TRACE(c.accept);
        Restart();
        store->DeleteAll();
        // A highest level of 7 lies above both outcomes, 3 and 5, so neither counts as a new hero
        // and the announcement must stay closed.
        OpenBoard({.maxHeroLv = 7, .tiles = {2, 2}});
        MergeIntoOffer();
        EXPECT_EQ(panel->adThreeTexts[0]->text, "3");
        // Accepting adds three levels to the merged pair's own: 2 + 3 = 5, shown as "6". Declining
        // leaves the plain merge, 2 + 1 = 3.
        EXPECT_EQ(panel->adThreeTexts[1]->text, "6");
        if (c.accept)
            FrameWork::cmessage_center::Post(FrameWork::msg::UpThreeLvAD);
        else
            panel->AdThreeCancel();
        Frames(60);
        EXPECT_EQ(Levels(), std::vector<int>{c.level});
        EXPECT_EQ(StoredLevels(), std::vector<int>{c.level});
        EXPECT_EQ(Tile(0)->name, std::to_string(c.level));
        EXPECT_FALSE(panel->adThreePanel->activeSelf());
        EXPECT_EQ(GameDate::Instance().date.maxHeroLv, 7);
        EXPECT_FALSE(panel->newHeroPanel->activeSelf());
        // Only an accepted offer stores its time and starts the cooldown; after a refusal the next
        // merge may offer again.
        EXPECT_EQ(store->HasKey(KeepString::heroUpThreeStr), c.accept);
        EXPECT_EQ(panel->adThreeCanShow, !c.accept);
    }
}

TEST_F(BoardBonusTest, ThreeLevelRewardWithNoWaitingTargetDoesNothing) {
    OpenBoard({.maxHeroLv = 7, .tiles = {2, 2}});
    // No merge is waiting for an answer, so a stray reward must change no tile and start no
    // cooldown.
    panel->AdThreeUpLvSuccess();
    EXPECT_EQ(Levels(), (std::vector<int>{2, 2}));
    EXPECT_FALSE(store->HasKey(KeepString::heroUpThreeStr));
}

TEST_F(BoardBonusTest, CooldownCountsFromTheLastThreeLevelReward) {
    struct Case {
        int secondsAgo;
        bool canShow;
    };
    for (Case c : {Case{30, false}, Case{90, true}}) {
        SCOPED_TRACE(c.secondsAgo);
        Restart();
        store->DeleteAll();
        const auto now = clock.Now();
        // The clock is moved back while the time is written, so the stored text has the game's own
        // format and the wanted age. It must be restored before the board opens and works out what
        // is left.
        clock.Set(now - std::chrono::seconds(c.secondsAgo));
        store->SetString(KeepString::heroUpThreeStr, Sys::Instance().GetHttpData());
        clock.Set(now);
        OpenBoard();
        EXPECT_EQ(panel->adThreeCanShow, c.canShow);
        if (!c.canShow) {
            // For 30 seconds ago: 60 - 30 - 1 = 29 seconds left, which the next 30 seconds of
            // frames use up.
            EXPECT_NEAR(panel->adThreeCountTime, 60 - c.secondsAgo - 1, 0.1);  // one second of frames ran
            Frames(60 * 30);
            EXPECT_TRUE(panel->adThreeCanShow);
        }
    }
}

TEST_F(BoardBonusTest, TutorialLeadsFromTwoPurchasesThroughTheMergeToThePartnerStep) {
    OpenBoard({.gold = 1000, .teacher = 6});
    auto shown = [&](int i) { return panel->teacherPanelSix[i]->activeSelf(); };
    EXPECT_TRUE(shown(0));
    panel->TeacherFishBorn();
    EXPECT_TRUE(shown(0));
    panel->TeacherFishBorn();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    // Gives the newly bought heroes time to settle in their slots before the drag takes their
    // positions.
    Frames(40);
    Drag(TilePos(0), TilePos(1));
    Frames(10);
    EXPECT_TRUE(panel->newHeroPanel->activeSelf());
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(GameDate::Instance().date.newHandTeacherNum, 7);
    // The step is saved at the merge, before the announcement is clicked away, so closing the game
    // here does not repeat the purchases.
    EXPECT_EQ(StoredRecord().newHandTeacherNum, 7);
    panel->TeacherPanelNewHeroClick();
    Frames(2);
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(panel->newHeroPanel->activeSelf());
    EXPECT_EQ(recorder.Count("teacherSixOver"), 1);
    EXPECT_EQ(recorder.Count("shopCanOpen"), 1);
}

// Whatever save enters the board's step, the step ends without a video: the tutorial pays what
// its purchases lack, and a merge made before a relaunch resumes at the announcement.
TEST_F(BoardBonusTest, TutorialEndsFromAnySaveThatEntersItWithoutAVideo) {
    struct Case {
        const char* name;
        Setup setup;
        double goldAfter;  // what is left once the tutorial's purchases are made
    };
    // The two heroes cost 100 and 102. A save with 150 pays the first, has 50 left, is given the
    // missing 52 and ends at 0; one with 1000 pays for both itself and keeps 798.
    const Case cases[] = {
        {"default record", {.gold = 100, .teacher = 6}, 0},
        {"no gold at all", {.gold = 0, .teacher = 6}, 0},
        {"enough for one", {.gold = 150, .teacher = 6}, 0},
        {"plenty", {.gold = 1000, .teacher = 6}, 1000 - 100 - 102},
        {"one hero already bought", {.gold = 0, .teacher = 6, .tiles = {0}}, 0},
        {"merged, closed before the step ended", {.gold = 0, .maxHeroLv = 1, .teacher = 6, .tiles = {1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBoard(c.setup);
        // Presses only while the buy prompt shows: twice on an empty board, once with one hero
        // there, not at all for the merged save.
        for (int press = 0; press < 2 && panel->teacherPanelSix[0]->activeSelf(); ++press) {
            panel->TeacherFishBorn();
            Frames(30);
        }
        if (panel->teacherPanelSix[1]->activeSelf()) {
            Frames(40);
            Drag(TilePos(0), TilePos(1));
        }
        Frames(10);
        EXPECT_EQ(Gold(), c.goldAfter);
        EXPECT_TRUE(panel->newHeroPanel->activeSelf());
        EXPECT_TRUE(panel->teacherPanelSix[2]->activeSelf());
        EXPECT_EQ(StoredRecord().newHandTeacherNum, 7);
        EXPECT_EQ(uiParent->transform->Find("needMoreAdPanel"), nullptr);  // the missing-gold offer
        // The next case needs a new world and an empty store. Restart clears panel but not canvas
        // or uiParent, which stay stale until OpenBoard sets them again.
        Restart();
        store->DeleteAll();
    }
}

// The prompts point where they mean: the buy prompt leaves the real button's level and price
// in sight and its hand off them; the merge prompt's hand travels between the two heroes and
// its tip lies on the board, under their row, clear of the hero card.
TEST_F(BoardBonusTest, TutorialPromptsPointAtWhatTheyAskFor) {
    OpenBoard({.gold = 1000, .teacher = 6});
    auto rectOf = [&](const std::string& path) {
        engine::GameObject* found = panel->gameObject->transform->Find(path)->gameObject;
        return static_cast<engine::RectTransform*>(found->transform)->CanvasRect();
    };
    // Strict comparisons, so rectangles that merely touch do not overlap and a shade may border
    // the button exactly.
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const engine::Rect buyButton = rectOf("bornButton/HeroBorn");
    EXPECT_EQ(rectOf("teacherPanelSix0/TeacherFishBorn"), buyButton);
    for (const char* shade : {"shadeBelow", "shadeAbove", "shadeLeft", "shadeRight"})
        EXPECT_FALSE(overlaps(rectOf(std::string("teacherPanelSix0/") + shade), buyButton)) << shade;
    EXPECT_FALSE(overlaps(rectOf("teacherPanelSix0/hand"), buyButton));
    panel->TeacherFishBorn();
    panel->TeacherFishBorn();
    Frames(40);
    ASSERT_TRUE(panel->teacherPanelSix[1]->activeSelf());
    const glm::vec2 first = TilePos(0), second = TilePos(1);
    // Starts beyond any distance on the canvas, so the first frame's distance replaces it.
    float nearFirst = 1e9f, nearSecond = 1e9f;
    // A second and a half of frames has to take the hand near both heroes, whichever one it starts
    // from.
    for (int frame = 0; frame < 90; ++frame) {
        const glm::vec2 hand(panel->teacherMergeHand->position());
        nearFirst = std::min(nearFirst, glm::distance(hand, first));
        nearSecond = std::min(nearSecond, glm::distance(hand, second));
        Frames(1);
    }
    EXPECT_LT(nearFirst, 100);
    EXPECT_LT(nearSecond, 100);
    const engine::Rect tip = rectOf("teacherPanelSix1/teacherMergeTip");
    EXPECT_FALSE(overlaps(tip, rectOf("heroCard")));
    // Heights grow upwards, so the tip's top edge, y + height, is what must stay under the row.
    EXPECT_LT(tip.y + tip.height, first.y - 100) << "below the heroes' row";
    EXPECT_TRUE(overlaps(tip, rectOf("boardArea/boardFrame")));
}

// The step is chosen from the stored board, not from purchases made in this session: two heroes
// already there skip the buy prompt.
TEST_F(BoardBonusTest, TutorialWithTwoHeroesAlreadyOnTheBoardPromptsTheMerge) {
    OpenBoard({.teacher = 6, .tiles = {0, 0}});
    EXPECT_FALSE(panel->teacherPanelSix[0]->activeSelf());
    EXPECT_TRUE(panel->teacherPanelSix[1]->activeSelf());
}

}  // namespace
