// The shipped design tables keep the economy sound: no buy-merge-sell loop makes gold, no video
// pays more than winning the battle ahead, a loss pays clearly less than a win, every
// diamond-priced partner step can be paid with the diamonds a player ever has, and the hero's
// damage grows smoothly where one gun hands over to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/GameOverUI.h"
#include "game/battle/player/Bullet.h"
#include "game/battle/player/Gun.h"
#include "game/data/Date.h"
#include "game/data/DesignTable.h"
#include "game/data/HeroManager.h"
#include "game/data/Partners.h"
#include "game/data/Shops.h"
#include "game/data/Stages.h"
#include "game/data/VideoRewards.h"
#include "game/services/NeedMorePanel.h"
#include "platform/linux/FolderAssetSource.h"
#include "tests/game/GameFixture.h"

namespace {

template <class C>
C Shipped() {
    auto result = game::LoadTable<C>(platform::FolderAssetSource(RINGFIRE_SOURCE_ASSETS));
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.value.value_or(C{});
}

// Gold for `count` heroes of one level bought in a row from a fresh counter, with the board's
// price rule: base price + id^2 * 2 * (purchases made so far at that level).
double BuyInARow(const Hero& row, long long count) {
    const double f = row.id;
    return count * row.price + f * f * 2.0 * static_cast<double>(count * (count - 1) / 2);
}

TEST(EconomyTables, NoBuyMergeSellLoopMakesGold) {
    auto heroes = Shipped<HeroManager>().heroArray;
    ASSERT_GE(heroes.size(), 2u);
    // The smallest loop: two level-1 heroes merged and the level-2 hero sold.
    EXPECT_LT(heroes[1].price, BuyInARow(heroes[0], 2));
    // Any hero of level n built from 2^(n-o) heroes of an offered level o sells for less than
    // they cost. The board offers the level five below the best, and the best is never sold,
    // so a sold hero lies at most four levels above what was bought; a few more cover heroes
    // bought while an older, lower level was offered.
    for (std::size_t n = 1; n < heroes.size(); ++n) {
        for (std::size_t o = n >= 10 ? n - 10 : 0; o < n; ++o) {
            const double cost = BuyInARow(heroes[o], 1LL << (n - o));
            EXPECT_LT(heroes[n].price, cost) << "level " << n + 1 << " built from level " << o + 1;
        }
    }
}

TEST(EconomyTables, NoVideoPaysMoreThanAboutWinningTheBattleAhead) {
    const auto stages = Shipped<Stages>();
    const auto shops = Shipped<Shops>();
    ASSERT_NE(shops.GrenadeVideoOffer(), nullptr);
    const auto& rows = stages.stageArray;
    // A grenade clears the field once: at most a wave's share of the battle's gold.
    const int grenadeVideos[] = {3 * shops.GrenadeVideoOffer()->num, NeedMorePanel::kGrenadesGiven,
                                 3 /* the flying gift's most */};
    for (size_t s = 0; s < rows.size(); ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        const Stage& played = rows[s];
        const Stage& next = stages.ClampedStage(static_cast<int>(s) + 1);  // a win pays from it
        const int all = FightManager::TotalEnemiesOf(played);              // a win has killed them all
        const double win = GameOverUI::RewardFor(all, next.enemyNum, next.awardsSum);
        EXPECT_LE(VideoRewards::GoldFor(stages, static_cast<int>(s)), 1.1 * win) << "a gold video";
        for (int grenades : grenadeVideos)
            EXPECT_LE(grenades * static_cast<double>(played.awardsSum) / played.enemyWave, win)
                << grenades << " grenades";
        // The best a loss can do is everything but one enemy.
        const double loss =
            GameOverUI::RewardFor(all - 1, played.enemyNum, played.awardsSum, played.awardsRate);
        EXPECT_LE(loss, 0.6 * win) << "a loss pays clearly less than a win";
    }
}

TEST(EconomyTables, EveryDiamondStepCanBePaidWithTheStartingDiamonds) {
    // Diamonds are only given at the start; the partner screen pays a step when the balance is
    // greater than its price. Paying every diamond step of the table must stay possible.
    double diamonds = Date{}.diamondNum;
    int steps = 0;
    for (const Partner& p : Shipped<Partners>().partnerArray) {
        if (p.currencyType != 3 || p.level >= 99) continue;
        ++steps;
        EXPECT_GT(diamonds, p.upgradeCost)
            << "partner " << p.id << " level " << p.level << " is out of reach";
        diamonds -= p.upgradeCost;
    }
    EXPECT_GE(steps, 1) << "the partner screen shows a diamond unlock";
}

class GunHandover : public GameFixture {};

TEST_F(GunHandover, DamagePerSecondGrowsSmoothlyAndTheTableMatchesTheShots) {
    RegisterContent();
    GameDate::Instance().LoadInfor();  // the first launch loads no tables; the next load does
    auto heroes = Shipped<HeroManager>().heroArray;
    // What one shot of each gun can land on the zombie in front: its sub-bullets.
    engine::GameObject* holder = world->CreateGameObject("holder");
    holder->SetActive(false);
    auto subBullets = [&](const Hero& h) -> int {
        const Gun::Shot shot = Gun::ShotOf(h.attackType, h.bulletNum);
        engine::GameObject* made = world->Instantiate(shot.bulletPath, holder->transform);
        if (!made || !made->GetComponent<Bullet>()) return -1;
        return static_cast<int>(made->GetComponent<Bullet>()->bulletSons.size());
    };
    auto dps = [](const Hero& h) { return static_cast<double>(h.DamagePerSecond()); };
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const Hero& h = heroes[i];
        EXPECT_EQ(subBullets(h), h.bulletNum) << "level " << i + 1 << ": the table's bullets are the shot's";
        if (i == 0) continue;
        const Hero& prev = heroes[i - 1];
        const double growth = dps(h) / dps(prev);
        EXPECT_GT(growth, 1.0) << "level " << i + 1;
        if (h.attackType != prev.attackType) {
            // A new gun feels like the next level, not like a jump of several.
            EXPECT_LT(growth, 1.35) << "level " << i + 1 << " hands over to gun "
                                    << game::AttackNumber(h.attackType);
        }
    }
}

}  // namespace
