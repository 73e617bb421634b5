// The offer of missing gold or grenades for a video: the amounts, the daily count shared
// with the shop, the battle freezing behind a grenade offer, and the refusal after five.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/MessageNames.h"
#include "game/services/NeedMorePanel.h"
#include "tests/game/BoardFixture.h"

namespace {

// Puts a player with no gold on a bare canvas and drives the offer panel from request to answer. A
// test picks the stage through Start, asks Sys for a panel through Offer, then posts GiveMoreThing
// as the finished video or calls Cancel. Results are read from the player's data, the store's
// dated counters, the recorded messages and the engine's time scale. Start has to run before
// Offer, because it creates the canvas the panel is attached to.
class NeedMorePanelTest : public BoardFixture {
  protected:
    void Start(int nowLv = 0) {
        SaveRecord({.gold = 0, .nowLv = nowLv});
        GameDate::Instance();
        RegisterContent();
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        if (auto* bus = FrameWork::cmessage_center::instance()) bus->add_handle(&recorder);
        Frames(1);
    }
    NeedMorePanel* Offer(int type) {
        Sys::Instance().NeedMoreGoldOrHandBoom(canvas->transform, type);
        Frames(1);
        NeedMorePanel* newest = nullptr;
        // Hidden panels from earlier offers can still be in the scene, so the last one found is
        // taken as the newest. No panel at all gives null.
        for (auto* p : world->FindObjectsOfType<NeedMorePanel>()) newest = p;
        return newest;
    }
    // The day is part of the key, so a new day reads a fresh counter. Id 1 counts gold videos and
    // id 2 grenade videos.
    std::string TodayKey(int id) const {
        return Sys::Instance().GetTodayText() + "ShopString" + std::to_string(id);
    }
};

TEST_F(NeedMorePanelTest, GoldOfferPaysTheGoldOfTheStageAhead) {
    for (int stage : {0, 7}) {
        SCOPED_TRACE(stage);
        Restart();
        // Wiping the store has to come before Start, which writes the save record, and it stops
        // the first pass's video count from reaching the second.
        store->DeleteAll();
        Start(stage);
        const int amount = GameDate::Instance().stages.stageArray[static_cast<size_t>(stage) + 1].awardsSum;
        NeedMorePanel* offer = Offer(1);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getGoldNum, amount);
        EXPECT_EQ(offer->getImage->sprite, "coin");
        FrameWork::cmessage_center::Post(FrameWork::msg::GiveMoreThing);
        Frames(2);
        EXPECT_EQ(Gold(), amount);
        EXPECT_FALSE(offer->gameObject->activeSelf());
        EXPECT_EQ(store->GetInt(TodayKey(1)), 1);
        EXPECT_EQ(recorder.Count("CoinFlyEffect"), 1);
        EXPECT_EQ(recorder.Count("friendPanelOpen"), 1);
        const auto items = Reports(Http_OP::PROP);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(Field(items[0], "prop_num"), std::to_string(amount));
        EXPECT_EQ(Field(items[0], "prop_source"), "Video");
    }
}

TEST_F(NeedMorePanelTest, RemainingOffersCountTheShopsVideosOfTheSameDay) {
    Start();
    store->SetInt(TodayKey(1), 2);
    store->SetInt(TodayKey(2), 4);
    // Five a day less two watched leaves 3; for grenades, five less four leaves 1.
    EXPECT_NE(Offer(1)->showText->text.find('3'), std::string::npos);
    EXPECT_NE(Offer(2)->showText->text.find('1'), std::string::npos);
}

TEST_F(NeedMorePanelTest, FiveVideosADayThenTheOfferIsRefused) {
    Start();
    store->SetInt(TodayKey(1), 5);
    Sys::Instance().NeedMoreGoldOrHandBoom(canvas->transform, 1);
    Frames(1);
    EXPECT_EQ(world->FindObjectOfType<NeedMorePanel>(), nullptr);
    EXPECT_EQ(Sys::Instance().showInforStr, "金币不足！");
}

TEST_F(NeedMorePanelTest, GrenadeOfferFreezesTheBattleAfterEightTenthsUntilAnswered) {
    enum class Answer { Take, Decline };
    for (Answer answer : {Answer::Take, Answer::Decline}) {
        Restart();
        store->DeleteAll();
        Start();
        NeedMorePanel* offer = Offer(2);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getNumText->text, "X3");
        Frames(42);  // 0.7 s
        EXPECT_EQ(engine::Time::timeScale(), 1);
        // Offer already ran one frame, so the checks fall at 43 frames (about 0.72 s) and 51
        // frames (0.85 s), on either side of the 0.8 s limit.
        Frames(8);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        if (answer == Answer::Take) {
            FrameWork::cmessage_center::Post(FrameWork::msg::GiveMoreThing);
            Frames(2);
            EXPECT_EQ(GameDate::Instance().date.handboomNum, 1 + 3);
            EXPECT_EQ(store->GetInt(TodayKey(2)), 1);
            EXPECT_EQ(recorder.Count("HandboomEffect"), 1);
        } else {
            // No frame runs before the checks below, so Cancel has to restore time and hide the
            // panel by itself.
            offer->Cancel();
            EXPECT_EQ(GameDate::Instance().date.handboomNum, 1);
        }
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(offer->gameObject->activeSelf());
    }
}

TEST_F(NeedMorePanelTest, OfferDeclinedBeforeTheFreezeNeverFreezes) {
    Start();
    NeedMorePanel* offer = Offer(2);
    Frames(20);
    offer->Cancel();
    // 81 frames in all, 1.35 s, is well past the moment an unanswered offer would freeze.
    Frames(60);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(NeedMorePanelTest, TwoGoldOffersInOneScenePayOnceEach) {
    Start();
    NeedMorePanel* first = Offer(1);
    FrameWork::cmessage_center::Post(FrameWork::msg::GiveMoreThing);
    Frames(2);
    NeedMorePanel* second = Offer(1);
    ASSERT_NE(first, second);
    // If the first, hidden panel still answered this message, the gold would be three times the
    // award and the count 3.
    FrameWork::cmessage_center::Post(FrameWork::msg::GiveMoreThing);
    Frames(2);
    EXPECT_EQ(Gold(), 2 * GameDate::Instance().stages.stageArray[1].awardsSum);
    EXPECT_EQ(store->GetInt(TodayKey(1)), 2);
}

}  // namespace
