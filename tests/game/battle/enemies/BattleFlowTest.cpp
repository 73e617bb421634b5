// A battle scene end to end on a headless world: the controller's totals, win and loss, the
// game-over panel and its reward, the grenade, and the enemies' hits, lightning and deaths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/battle/enemies/EnemyBorn.h"
#include "game/battle/enemies/EnemyMove.h"
#include "game/battle/enemies/FightManager.h"
#include "game/battle/enemies/GameOverUI.h"
#include "game/core/GameParentManager.h"
#include "game/core/MessageNames.h"
#include "game/core/Sys.h"
#include "game/core/TemplatePaths.h"
#include "game/data/AttackKinds.h"
#include "game/services/AdProvider.h"
#include "game/services/AdVideoPlay.h"
#include "tests/game/MenuFixture.h"

namespace {

class BattleFlowTest : public MenuFixture {
  protected:
    // Opens "fight1" on stage nowLv (0-based) with that many grenades, past the fly-in.
    void OpenBattle(int nowLv, int grenades = 2) {
        date().nowLv = nowLv;
        date().maxLv = nowLv;
        date().handboomNum = grenades;
        date().goldNum = 1000;
        GameDate::Instance().SaveInfor();
        if (!contentRegistered) RegisterContent();
        contentRegistered = true;
        world->LoadScene("fight1");
        Frames(2);
        manager = FightManager::Instance.get();
        ASSERT_NE(manager, nullptr);
    }
    // Past the fly-in with the spawner stopped, so a test releases its own enemies.
    void OwnEnemiesOnly() {
        Named("EnemyBorn")->SetActive(false);
        Frames(80);
    }
    void Post(FrameWork::MessageName type, glm::vec3 pos = glm::vec3(0.0f)) {
        FrameWork::s_message m(type);
        m.m_pos = pos;
        FrameWork::cmessage_center::instance()->add_message(std::move(m));
    }
    Date Stored() const {
        auto stored = Date::FromJson(store->GetString(KeepString::keepStr));
        return stored.value.value_or(Date{});
    }
    // Telemetry reports kept in the store until they are sent.
    size_t KeptReports() const {
        const auto keys = store->Keys();
        return static_cast<size_t>(std::count_if(keys.begin(), keys.end(), KeepString::IsTelemetryKey));
    }
    int PanelCount() const {
        int n = 0;
        world->ForEachInHierarchy([&](engine::GameObject* g) { n += g->name == "gameOverPanel"; });
        return n;
    }
    int ActiveEnemies() const {
        int n = 0;
        world->ForEachInHierarchy([&](engine::GameObject* g) {
            n += g->name == "enemy" && g->activeInHierarchy() && g->tag == "enemy";
        });
        return n;
    }
    // An enemy released as the spawner would: its hit points in Sys, placed on the ring.
    EnemyMove* Release(int hp, glm::vec3 at) {
        Sys::Instance().enemyHp = hp;
        engine::GameObject* enemy =
            Sys::Instance().Get(FrameWork::tpl::enemy, GameParentManager::enemyParent.get());
        enemy->transform->SetPosition(at);
        enemy->transform->LookAt(glm::vec3(0.0f));
        enemy->SetActive(true);
        return enemy->GetComponent<EnemyMove>();
    }
    // A sub-bullet of a root named with its damage.
    engine::Collider* Bullet(const std::string& damage, const std::string& tag) {
        engine::GameObject* root = world->CreateGameObject(damage);
        engine::GameObject* son = world->CreateGameObject("son", root->transform);
        son->tag = tag;
        return son->AddComponent<engine::SphereCollider>();
    }

    FightManager* manager = nullptr;
    bool contentRegistered = false;
};

TEST_F(BattleFlowTest, TheFightBeginsAfterTheFlyInAndTheFirstWaveWalksIn) {
    OpenBattle(0);
    EXPECT_TRUE(Sys::Instance().fightIsRun);
    EXPECT_EQ(manager->totalEnemyNum, 20);
    EXPECT_EQ(TextOf("nowLvText"), "1");
    EXPECT_EQ(TextOf("nextLvText"), "2");
    EXPECT_EQ(ActiveEnemies(), 0);
    recorder.seen.clear();
    const int frames = FramesUntil([&] { return recorder.Count("beingAttack") > 0; }, 120);
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 85) << "about 1.2 s of flight";
    Frames(60);
    EXPECT_GE(ActiveEnemies(), 3);
}

TEST_F(BattleFlowTest, ALossKeepsTheStageAndOpensThePanelOnceTwoSecondsLater) {
    OpenBattle(2);
    Post(FrameWork::msg::gameFailed);
    Post(FrameWork::msg::gameFailed);
    Frames(2);
    EXPECT_FALSE(Sys::Instance().fightIsRun);
    EXPECT_EQ(Sys::Instance().endState, 1);
    EXPECT_EQ(Stored().nowLv, 2);
    EXPECT_EQ(Stored().maxLv, 2);
    Frames(110);
    EXPECT_EQ(PanelCount(), 0);
    Frames(15);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_TRUE(ActiveNamed("gameOverPanel"));
    EXPECT_TRUE(ActiveNamed("lostTitle"));
    // The reward comes from the stage just played, and a loss pays only the stage's share.
    Sys::Instance().deadEnemyNum = 5;
    Tap("FirstButtonClick");
    const Stage& played = GameDate::Instance().stages.stageArray[2];
    ASSERT_LT(played.awardsRate, 1.0f);
    EXPECT_EQ(TextOf("getNumText"),
              fmt::format("{:.0f}",
                          GameOverUI::RewardFor(5, played.enemyNum, played.awardsSum, played.awardsRate)));
}

TEST_F(BattleFlowTest, AWinAdvancesOnceAndTheRewardComesFromTheNextStage) {
    OpenBattle(3);
    Sys::Instance().deadEnemyNum = manager->totalEnemyNum;
    Post(FrameWork::msg::enemyDead);
    Post(FrameWork::msg::enemyDead);
    Frames(2);
    EXPECT_EQ(Sys::Instance().endState, 2);
    EXPECT_EQ(Stored().nowLv, 4);
    EXPECT_EQ(Stored().maxLv, 4);
    EXPECT_FLOAT_EQ(Named("lvSliderImage")->GetComponent<engine::Image>()->fillAmount, 1.0f);
    Frames(125);
    ASSERT_TRUE(ActiveNamed("gameOverPanel"));
    EXPECT_TRUE(ActiveNamed("winTitle"));
    // The battle reports the stage it opened on, the panel the stage it now points at.
    std::vector<std::string> screens;
    for (const HttpForm& form : Reports(Http_OP::UIINTERFACE)) screens.push_back(Field(form, "interface_id"));
    EXPECT_THAT(screens, ::testing::IsSupersetOf({"F_3", "FS_4"}));
    EXPECT_NE(Named("heroModelFather0")->transform->childCount(), 0) << "the end-of-battle model stands";
    Tap("FirstButtonClick");
    const Stage& next = GameDate::Instance().stages.stageArray[4];
    const double reward = GameOverUI::RewardFor(Sys::Instance().deadEnemyNum, next.enemyNum, next.awardsSum);
    EXPECT_TRUE(ActiveNamed("secondPanel"));
    Tap("secondButtons0");
    EXPECT_DOUBLE_EQ(Stored().goldNum, 1000 + reward);
    EXPECT_EQ(recorder.Count("CoinFlyEffect"), 1);
    EXPECT_FALSE(Named("secondButtons0")->GetComponent<engine::Button>()->interactable);
    Frames(95);
    EXPECT_EQ(ActiveScene(), "beginLoading");
    EXPECT_EQ(Sys::Instance().sceneName, "beingUI");
}

TEST_F(BattleFlowTest, TheVideoPaysThreeTimesInsteadOfOnce) {
    OpenBattle(0);
    Ads();
    Sys::Instance().deadEnemyNum = 10;
    Post(FrameWork::msg::gameFailed);
    Frames(130);
    Tap("FirstButtonClick");
    const Stage& played = GameDate::Instance().stages.stageArray[0];
    const double reward = GameOverUI::RewardFor(10, played.enemyNum, played.awardsSum, played.awardsRate);
    EXPECT_EQ(TextOf("threeNumText"), fmt::format("{:.0f}", reward * 3));
    Tap("secondButtons1");
    Frames(3);
    EXPECT_DOUBLE_EQ(Stored().goldNum, 1000 + reward * 3);
    EXPECT_EQ(recorder.Count("CoinFlyEffectBig"), 1);
}

// After Collect the video pays nothing more, whether it would end at once (advertising off,
// or an instant provider) or play for real: both buttons are off and a late reward is ignored.
TEST_F(BattleFlowTest, AfterCollectTheVideoButtonIsOffAndPaysNothing) {
    struct Case {
        const char* name;
        AdProvider::Mode mode;
        bool adOpen;
    };
    for (const Case& c : std::vector<Case>{{"instant", AdProvider::Mode::Instant, true},
                                           {"ad0", AdProvider::Mode::Available, false},
                                           {"video", AdProvider::Mode::Available, true}}) {
        AdProvider::mode = c.mode;
        AdVideoPlay& ads = Ads();
        ads.adOpen = c.adOpen;
        OpenBattle(0);
        Sys::Instance().deadEnemyNum = 10;
        Post(FrameWork::msg::gameFailed);
        Frames(130);
        Tap("FirstButtonClick");
        const Stage& played = GameDate::Instance().stages.stageArray[0];
        const double reward = GameOverUI::RewardFor(10, played.enemyNum, played.awardsSum, played.awardsRate);
        Tap("secondButtons0");
        EXPECT_FALSE(Named("secondButtons1")->GetComponent<engine::Button>()->interactable) << c.name;
        // A click that reaches the panel anyway, and a reward message that arrives late.
        Named("gameOverPanel")->GetComponentInChildren<GameOverUI>()->AdButtonClick();
        Post(FrameWork::msg::GameOverUIAD);
        Frames(3);
        EXPECT_EQ(AdProvider::rewardedVideoShown(), nullptr) << c.name;
        EXPECT_DOUBLE_EQ(Stored().goldNum, 1000 + reward) << c.name;
        EXPECT_EQ(recorder.Count("CoinFlyEffectBig"), 0) << c.name;
    }
}

// The interstitial on the way out of a battle shows over the scenes that follow until the
// player closes it, and is reported once.
TEST_F(BattleFlowTest, TheInterstitialOnTheWayOutStaysOverTheNextScene) {
    AdProvider::mode = AdProvider::Mode::Available;
    AdVideoPlay& ads = Ads();
    ads.LoadInterstitial();
    ads.adInsTime = 500;
    OpenBattle(0);
    Post(FrameWork::msg::gameFailed);
    Frames(130);
    Tap("FirstButtonClick");
    Tap("secondButtons0");
    ASSERT_GT(FramesUntil([&] { return ActiveScene() != "fight1"; }, 200), 0);
    Frames(30);
    EXPECT_NE(ActiveScene(), "fight1");
    EXPECT_TRUE(ActiveNamed("Interstitial"));
    ASSERT_NE(AdProvider::interstitialShown(), nullptr);
    const auto full = Reports(Http_OP::AD);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(Field(full[0], "advertise_id"), "Full");
    EXPECT_LT(ads.adInsTime, 1.0f);
    Tap("InterstitialClose");
    EXPECT_EQ(AdProvider::interstitialShown(), nullptr);
    EXPECT_FALSE(ActiveNamed("Interstitial"));
}

// The boss's second skill flashes the screen green: the controller plays the camera's effect.
TEST_F(BattleFlowTest, TheGreenScreenPlaysTheCamerasEffect) {
    OpenBattle(0);
    engine::ParticleSystem* effect = manager->screenEffect.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject->name, "screenEffect");
    EXPECT_EQ(effect->transform->parent()->gameObject->tag, "MainCamera");
    EXPECT_FALSE(effect->isPlaying());
    Post(FrameWork::msg::screenGreen);
    Frames(2);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_GT(effect->particleCount(), 0);
}

TEST_F(BattleFlowTest, WinningTheLastStageReplaysIt) {
    const int last = static_cast<int>(GameDate::Instance().stages.stageArray.size()) - 1;
    OpenBattle(last);
    Sys::Instance().deadEnemyNum = manager->totalEnemyNum;
    Post(FrameWork::msg::enemyDead);
    Frames(2);
    EXPECT_EQ(Stored().nowLv, last);
    EXPECT_EQ(Sys::Instance().endState, 2);
}

TEST_F(BattleFlowTest, TheGrenadeKillsEveryEnemyOnTheFieldUnlessTheFightEndsFirst) {
    OpenBattle(0, 1);
    OwnEnemiesOnly();
    Release(50, {0, 0, 12});
    Release(50, {12, 0, 0});
    Frames(2);
    ASSERT_EQ(ActiveEnemies(), 2);
    const int deadBefore = Sys::Instance().deadEnemyNum;
    // The count and its report are one save: a crash keeps both or neither.
    int commits = 0;
    store->SetCommitObserver([&] { ++commits; });
    const auto reportsBefore = KeptReports();
    Tap("AllDestroy");
    store->SetCommitObserver(nullptr);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(KeptReports(), reportsBefore + 1);
    EXPECT_EQ(Stored().handboomNum, 0);
    EXPECT_EQ(TextOf("airSupText"), "0");
    Frames(30);
    EXPECT_EQ(ActiveEnemies(), 2) << "the blast waits 0.7 s";
    Frames(15);
    EXPECT_EQ(ActiveEnemies(), 0);
    EXPECT_EQ(Sys::Instance().deadEnemyNum, deadBefore + 2);
    // No grenade left: nothing is used.
    Tap("AllDestroy");
    EXPECT_EQ(Stored().handboomNum, 0);
}

TEST_F(BattleFlowTest, AGrenadeThrownJustBeforeALossKillsNothing) {
    OpenBattle(0, 3);
    OwnEnemiesOnly();
    Release(50, {0, 0, 12});
    Frames(2);
    Tap("AllDestroy");
    Post(FrameWork::msg::gameFailed);
    Frames(45);
    EXPECT_EQ(Stored().handboomNum, 2);
    EXPECT_EQ(ActiveEnemies(), 1);
}

TEST_F(BattleFlowTest, WithoutGrenadesTheBlastIsNotPrepared) {
    OpenBattle(0, 0);
    EXPECT_EQ(Sys::Instance().recyclePool.count("boob_big_new"), 0u);
    EXPECT_EQ(Sys::Instance().recyclePool["enemy"].size(), 15u);
}

TEST_F(BattleFlowTest, EnemiesTakeTheDamageTheirBulletsNameOnlyOnceTheyHaveAppeared) {
    OpenBattle(0);
    Frames(80);
    Sys::Instance().fightIsRun = false;  // keep them where they stand
    EnemyMove* enemy = Release(100, {0, 0, 12});
    Frames(2);
    enemy->OnTriggerEnter(Bullet("30", "bulletSon"));
    EXPECT_EQ(enemy->HP, 100) << "still appearing";
    Frames(60);
    ASSERT_TRUE(enemy->beginMove);
    enemy->OnTriggerEnter(Bullet("30", "bulletSon"));
    enemy->OnTriggerEnter(Bullet("30", "firebullet"));
    EXPECT_EQ(enemy->HP, 40);
    EXPECT_EQ(TextOf("bloodText"), "40");
    enemy->OnTriggerEnter(Bullet("40", "lightbullet"));
    EXPECT_FALSE(enemy->gameObject->activeSelf()) << "dead and back in the pool";
    EXPECT_EQ(enemy->gameObject->tag, "null");
    EXPECT_EQ(Sys::Instance().deadEnemyNum, 1);
}

TEST_F(BattleFlowTest, AWalkerHeadsForTheGunnerFromWhereverItIsPutAndItsBarFacesTheCamera) {
    OpenBattle(0);
    OwnEnemiesOnly();
    EnemyMove* enemy = Release(100000, {12, 0, 0});
    ASSERT_NE(engine::Camera::main(), nullptr);
    auto facesCamera = [&] {
        const glm::quat bar = enemy->bloodShowObj->transform->rotation();
        return std::abs(glm::dot(bar, engine::Camera::main()->transform->rotation())) > 0.9999f;
    };
    struct Case {
        glm::vec3 putAt;
        glm::vec3 heading;
    };
    // Put on the far side, then across: each time it turns to walk straight at the gunner.
    for (const Case& c :
         {Case{{12, 0, 0}, {-1, 0, 0}}, Case{{-12, 0, 0}, {1, 0, 0}}, Case{{0, 0, -12}, {0, 0, 1}}}) {
        enemy->transform->SetPosition(c.putAt);
        Frames(90);
        ASSERT_TRUE(enemy->beginMove);
        EXPECT_GT(glm::dot(enemy->transform->forward(), c.heading), 0.99f) << c.putAt.x << "," << c.putAt.z;
        EXPECT_TRUE(facesCamera()) << c.putAt.x << "," << c.putAt.z;
    }
}

// The chain reaches as far as the gunner's gun's row says: six units for the lightning gun,
// nowhere for a gun whose hits start no chain.
TEST_F(BattleFlowTest, LightningReachesEnemiesWithinTheGunsChainReach) {
    struct Case {
        game::GunnerAttack gun;
        int nearHp;
    };
    for (const Case& c :
         {Case{game::GunnerAttack::LightningGun, 93}, Case{game::GunnerAttack::MachineGun, 100}}) {
        OpenBattle(0);
        Frames(80);
        Sys::Instance().fightIsRun = false;
        Sys::Instance().bulletDamage = 7;
        Sys::Instance().attackType = game::AttackNumber(c.gun);
        EnemyMove* nearOne = Release(100, {0, 0, 12});
        EnemyMove* farOne = Release(100, {12, 0, 0});
        Frames(60);
        Post(FrameWork::msg::lighting, {0, 0, 12 - 5.9f});
        Post(FrameWork::msg::lighting, {12 - 6.0f, 0, 0});
        Frames(35);
        EXPECT_EQ(nearOne->HP, c.nearHp) << game::AttackNumber(c.gun);
        EXPECT_EQ(farOne->HP, 100) << game::AttackNumber(c.gun);
    }
}

// The link puts itself back in the pool after 0.6 s; a later strike takes one back from the
// pool (the pool hands out only once two wait) and shows it, so the chain stays visible for
// the whole battle.
TEST_F(BattleFlowTest, ALightningLinkTakenBackFromThePoolIsShown) {
    OpenBattle(0);
    Frames(80);
    Sys::Instance().fightIsRun = false;
    Sys::Instance().bulletDamage = 1;
    Sys::Instance().attackType = game::AttackNumber(game::GunnerAttack::LightningGun);
    EnemyMove* enemy = Release(100, {0, 0, 12});
    Frames(60);
    const PoolQueue& pool = Sys::Instance().recyclePool["雷电枪链接雷电"];
    auto strike = [&] {
        Post(FrameWork::msg::lighting, {0, 0, 10});
        Frames(35);
        return enemy->lightingEffect.get();
    };
    for (int fresh = 0; fresh < 2; ++fresh) {
        engine::GameObject* link = strike();
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->activeSelf());
        Frames(60);
        EXPECT_FALSE(link->activeSelf()) << "back in the pool";
    }
    ASSERT_EQ(pool.size(), 2u);
    engine::GameObject* reused = strike();
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(pool.size(), 1u) << "taken back, not made anew";
    EXPECT_TRUE(reused->activeSelf());
}

TEST_F(BattleFlowTest, AfterALossTheGrenadeMessageStillKillsAndCounts) {
    OpenBattle(0);
    OwnEnemiesOnly();
    Release(100, {0, 0, 12});
    Frames(2);
    Post(FrameWork::msg::gameFailed);
    Frames(2);
    const int dead = Sys::Instance().deadEnemyNum;
    Post(FrameWork::msg::enemyAllDead);
    Frames(2);
    EXPECT_EQ(ActiveEnemies(), 0);
    EXPECT_EQ(Sys::Instance().deadEnemyNum, dead + 1);
}

TEST_F(BattleFlowTest, DeathsAfterTheLossStillCountButNeverTurnItIntoAWin) {
    OpenBattle(2);
    OwnEnemiesOnly();
    // The grenade's last kills land in the frame the gunner is touched.
    Post(FrameWork::msg::gameFailed);
    Sys::Instance().deadEnemyNum = manager->totalEnemyNum;
    Post(FrameWork::msg::enemyDead);
    Frames(2);
    EXPECT_EQ(Sys::Instance().endState, 1);
    EXPECT_EQ(Stored().nowLv, 2);
    EXPECT_FLOAT_EQ(Named("lvSliderImage")->GetComponent<engine::Image>()->fillAmount, 1.0f)
        << "the deaths are still shown";
    Frames(125);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_TRUE(ActiveNamed("lostTitle"));
}

TEST_F(BattleFlowTest, AReusedEnemyStandsStillWhileItAppears) {
    OpenBattle(0);
    OwnEnemiesOnly();
    Sys::Instance().fightIsRun = false;  // only the physics may move them
    // The pool keeps its last copy back: empty it down to that one first.
    std::vector<EnemyMove*> standing;
    while (Sys::Instance().recyclePool["enemy"].size() >= 2) standing.push_back(Release(10, {30, 0, 30}));
    ASSERT_FALSE(standing.empty());
    EnemyMove* enemy = Release(10, {0, 0, 12});
    Frames(60);
    ASSERT_TRUE(enemy->beginMove);
    enemy->OnTriggerEnter(Bullet("30", "bulletSon"));  // killed and pushed in one step
    ASSERT_FALSE(enemy->gameObject->activeSelf());
    Sys::Instance().Recycle("enemy", standing[0]->gameObject);
    EnemyMove* again = nullptr;
    for (int i = 0; i < 3 && again != enemy; ++i) again = Release(10, {6, 0, 6});
    ASSERT_EQ(again, enemy);
    Frames(50);
    EXPECT_EQ(again->transform->position(), glm::vec3(6, 0, 6));
}

// Each enemy builds only the skin it drew, the pooled copies made ahead included, and every
// skin walks once the enemy does; one back from the pool keeps the skin it had.
TEST_F(BattleFlowTest, AnEnemyBuildsOnlyTheSkinItDrewAndKeepsItThroughThePool) {
    OpenBattle(0);
    OwnEnemiesOnly();
    auto skinsOf = [](EnemyMove* e) {
        return e->gameObject->GetComponentsInChildren<engine::Animator>(true);
    };
    std::vector<EnemyMove*> enemies;
    for (int i = 0; i < 24; ++i) enemies.push_back(Release(10, {30.0f + static_cast<float>(i), 0, 30}));
    EXPECT_TRUE(skinsOf(enemies[0]).empty()) << "a skin waits for the enemy's first start";
    Frames(80);
    std::set<std::string> drawn;
    for (EnemyMove* e : enemies) {
        const std::vector<engine::Animator*> skins = skinsOf(e);
        ASSERT_EQ(skins.size(), 1u) << "only the skin shown is built";
        engine::GameObject* skin = e->skinnedMeshRenderer.get();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->transform->parent(), e->transform);
        EXPECT_EQ(skins[0], e->enemyAnim.get());
        EXPECT_EQ(e->enemyAnim->currentState(), "ZombieA_walk") << skin->name;
        drawn.insert(skin->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"materials0", "materials1", "materials2", "materials3"}));

    EnemyMove* enemy = enemies.back();
    const engine::GameObject* skin = enemy->skinnedMeshRenderer.get();
    enemy->OnTriggerEnter(Bullet("30", "bulletSon"));
    ASSERT_FALSE(enemy->gameObject->activeSelf());
    Sys::Instance().Recycle("enemy", enemies[0]->gameObject);  // the pool keeps its last one back
    EnemyMove* again = nullptr;
    for (int i = 0; i < 3 && again != enemy; ++i) again = Release(10, {6, 0, 6});
    ASSERT_EQ(again, enemy);
    Frames(2);
    EXPECT_EQ(again->skinnedMeshRenderer.get(), skin);
    EXPECT_EQ(skinsOf(again).size(), 1u) << "no second skin";
}

TEST_F(BattleFlowTest, TheLastOrdinaryDeathsPullTheBossFiveSecondsForwardOnce) {
    OpenBattle(4);  // stage 5 has its boss 30 s in
    EnemyBorn* born = Named("EnemyBorn")->GetComponent<EnemyBorn>();
    ASSERT_EQ(born->bossShowState, 1);
    Sys::Instance().deadEnemyNum = born->stage.enemyNum;
    Post(FrameWork::msg::enemyDead);
    Frames(30);
    // A second such death within the second starts the wait again instead of adding to it.
    Post(FrameWork::msg::enemyDead);
    Frames(2);
    const float before = born->bossCountTime;
    Frames(58);
    EXPECT_NEAR(born->bossCountTime - before, 58.0f / 60.0f, 0.02f) << "still waiting";
    Frames(4);
    EXPECT_NEAR(born->bossCountTime - before, 62.0f / 60.0f + 5.0f, 0.02f);
}

TEST_F(BattleFlowTest, TheBossComesOnItsClockEvenAfterTheFightIsLost) {
    OpenBattle(4);
    EnemyBorn* born = Named("EnemyBorn")->GetComponent<EnemyBorn>();
    Post(FrameWork::msg::gameFailed);
    Frames(2);
    born->bossCountTime = born->stage.bossAppear / 1000.0f - 0.05f;
    Frames(5);
    EXPECT_EQ(born->bossShowState, 2);
}

TEST_F(BattleFlowTest, ASpecialOfAnUnknownKindIsConsumedAndTheNextStillComes) {
    OpenBattle(0);
    EnemyBorn* born = Named("EnemyBorn")->GetComponent<EnemyBorn>();
    born->stage.specialId = {105, 103};
    born->stage.specialAppear = {0, 0};
    born->stage.specialHp = {10, 10};
    FramesUntil([&] { return born->canAttack; }, 120);
    Frames(3);
    EXPECT_EQ(born->specialNum, 2);
}

TEST_F(BattleFlowTest, EmptyWavesAreSkippedSoEveryEnemyComes) {
    OpenBattle(0);
    EnemyBorn* born = Named("EnemyBorn")->GetComponent<EnemyBorn>();
    // Fewer enemies than waves leave some waves empty, before and between the others.
    born->stage.enemyNum = 3;
    born->stage.enemyWave = 4;
    born->enemyNumlist = {0, 1, 0, 2};
    born->bornNeedTime = 0.1f;
    FramesUntil([&] { return born->canAttack; }, 120);
    Frames(120);
    EXPECT_EQ(born->enemyNowNum, 3);
}

TEST_F(BattleFlowTest, SpecialsWithoutTimingsAreNeverReleased) {
    OpenBattle(0);
    EnemyBorn* born = Named("EnemyBorn")->GetComponent<EnemyBorn>();
    born->stage.specialId = {101, 103};
    born->stage.specialAppear.clear();
    born->stage.specialHp.clear();
    FramesUntil([&] { return born->canAttack; }, 120);
    Frames(60);
    EXPECT_EQ(born->specialNum, 0);
    EXPECT_EQ(manager->totalEnemyNum, born->stage.enemyNum) << "nor counted";
}

}  // namespace
