// The gunner and its joystick: the stick's drag, release and base follow, the keyboard's
// direction, turning towards the stick, the animation speed and the end-of-battle poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/player/Gun.h"
#include "game/battle/player/Player.h"
#include "game/battle/player/YaoGanControl.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "tests/game/GameFixture.h"

namespace {

// Runs a gunner and a hand-built joystick in a small world and checks how one steers the other.
// Tests feed the stick through OnDragIng, OnDragEnd, FollowThumb or key events, then read its
// direction, flags and positions. Gunner() arms a model whose Player follows that live stick, and
// Post() sends the battle messages that let it turn, fall or pose. The constructor must load the
// content and tables before a gunner is armed.
class GunnerTest : public GameFixture {
  protected:
    GunnerTest() {
        RegisterContent();
        GameDate::Instance().LoadInfor();  // the first launch saves the record
        GameDate::Instance().LoadInfor();  // and this one reads the tables
        FrameWork::cmessage_center::instance();
        BuildStick();
    }
    // The static instance outlives the fixture, so without the reset the next test would start
    // with a leftover reference to this test's stick.
    ~GunnerTest() override { YaoGanControl::Instance.reset(); }

    // A stick like the battle's: the knob and the second image are children of the base.
    void BuildStick() {
        engine::GameObject* canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* area = world->CreateGameObject<engine::RectTransform>("yaoGanArea", canvas->transform);
        auto* base = world->CreateGameObject<engine::RectTransform>("yaoGanFather", area->transform);
        base->AddComponent<engine::Image>()->color = {1, 1, 1, 0.1f};
        auto* son = world->CreateGameObject<engine::RectTransform>("yaoGanSon", base->transform);
        son->AddComponent<engine::Image>()->color = {1, 1, 1, 0.1f};
        auto* knob = world->CreateGameObject<engine::RectTransform>("yaoGanTouch", base->transform);
        // Moving the base after its children exist carries the knob along, so both start at (540,
        // 400) and that point becomes moveBackPos.
        base->transform->SetPosition({540, 400, 0});
        stick = area->AddComponent<YaoGanControl>();
        stick->yaoGanFather = static_cast<engine::RectTransform*>(base->transform);
        stick->yaoGanSon = static_cast<engine::RectTransform*>(son->transform);
        stick->yaoGanTouch = static_cast<engine::RectTransform*>(knob->transform);
        // The stick needs its three references before it starts; this frame then lets it take the
        // knob's position as its rest centre.
        Frames(1);
    }
    glm::vec3 BasePos() const { return stick->yaoGanFather->position(); }
    glm::vec3 KnobPos() const { return stick->yaoGanTouch->position(); }
    float BaseAlpha() const {
        return stick->yaoGanFather->gameObject->GetComponent<engine::Image>()->color.a;
    }

    engine::GameObject* Gunner(GunnerRole role = GunnerRole::Fighting) {
        engine::GameObject* model = world->Instantiate("HeroModel/hero1");
        EXPECT_TRUE(model);
        gunner = Player::Arm(model, role);
        return model;
    }
    float GunnerYaw() const { return Player::YawTowards(gunner->player->rotation() * glm::vec3(0, 0, 1)); }
    // The extra frame lets the gunner and its animator act on the message before the caller checks
    // them.
    void Post(FrameWork::MessageName type) {
        FrameWork::cmessage_center::Post(type);
        Frames(1);
    }

    YaoGanControl* stick = nullptr;
    Player* gunner = nullptr;
};

void ExpectVec(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(GunnerTest, TheStartedStickIsTheLiveOneAndRestsAtTheKnob) {
    EXPECT_EQ(YaoGanControl::Instance.get(), stick);
    ExpectVec(stick->moveBackPos, {540, 400, 0}, "moveBackPos");
}

TEST_F(GunnerTest, FirstDragPlacesTheBaseUnderTheThumbWithNoDirection) {
    stick->OnDragIng({200, 700, 0});
    ExpectVec(BasePos(), {200, 700, 0}, "base");
    ExpectVec(KnobPos(), {200, 700, 0}, "knob");
    // The base moves to the touch point first, so the offset from it is zero and there is nothing
    // to normalise; isturn still goes true.
    ExpectVec(stick->cardir, {0, 0, 0}, "cardir");
    EXPECT_TRUE(stick->isturn);
    // A cleared flag means the base is placed for this drag; OnDragEnd sets it again so the next
    // touch places it anew.
    EXPECT_FALSE(stick->yaoganfatherbeCreat);
    EXPECT_FLOAT_EQ(BaseAlpha(), 1.0f);

    // The next drag moves only the knob, and any offset is a full unit direction.
    stick->OnDragIng({203, 704, 0});
    ExpectVec(BasePos(), {200, 700, 0}, "base stays");
    // The offset (3, 4) has length 5, so the direction is 3/5 and 4/5, with screen y going into z.
    ExpectVec(stick->cardir, {0.6f, 0, 0.8f}, "screen y is world z");
    EXPECT_FLOAT_EQ(stick->myRadius, 5.0f);
}

TEST_F(GunnerTest, AFarThumbHoldsTheKnobAtMaxRadiusAndTheBaseCreepsAfterIt) {
    stick->OnDragIng({540, 400, 0});
    stick->OnDragIng({840, 400, 0});
    // The thumb is 300 px out, but the radius is capped at 100, so the knob sits at 540 + 100.
    EXPECT_FLOAT_EQ(stick->myRadius, 100.0f);
    ExpectVec(KnobPos(), {640, 400, 0}, "knob at maxRadius");
    ExpectVec(stick->cardir, {1, 0, 0}, "cardir");

    // 200 px/s until the thumb is within 100 px: the base stops 200 px along, after a second.
    stick->FollowThumb(0.5f);
    ExpectVec(BasePos(), {640, 400, 0}, "half a second");
    ExpectVec(stick->moveBackPos, BasePos(), "the centre follows the base");
    stick->FollowThumb(0.5f);
    ExpectVec(BasePos(), {740, 400, 0}, "one second");
    stick->FollowThumb(0.5f);
    ExpectVec(BasePos(), {740, 400, 0}, "within maxRadius it stays");

    // Through frames it runs on the frame time.
    stick->OnDragIng({1040, 400, 0});
    // The gap is 300 px again, and 30 frames make half a second: 200 px/s moves the base 100 px,
    // from 740 to 840.
    Frames(30);
    EXPECT_NEAR(BasePos().x, 840, 0.5f);
}

TEST_F(GunnerTest, ReleaseFadesTheStickAndClearsTheDirection) {
    stick->OnDragIng({300, 300, 0});
    // The second drag gives a real direction, (0, 0, 1); after the first one cardir is still zero
    // and clearing it would prove nothing.
    stick->OnDragIng({300, 380, 0});
    stick->OnDragEnd();
    EXPECT_FALSE(stick->isturn);
    EXPECT_TRUE(stick->yaoganfatherbeCreat);
    ExpectVec(stick->cardir, {0, 0, 0}, "cardir");
    ExpectVec(KnobPos(), stick->moveBackPos, "knob back at the centre");
    ExpectVec(BasePos(), {300, 300, 0}, "the base stays where it was released");
    EXPECT_FLOAT_EQ(BaseAlpha(), YaoGanControl::kReleasedAlpha);
    EXPECT_FLOAT_EQ(stick->yaoGanSon->gameObject->GetComponent<engine::Image>()->color.a,
                    YaoGanControl::kReleasedAlpha);
}

TEST_F(GunnerTest, ArrowKeysAndWasdPublishTheSameDirection) {
    auto& input = world->GetSystem<engine::InputSystem>();
    struct Case {
        std::vector<engine::Key> keys;
        glm::vec3 dir;
    };
    // Two keys held together give (1, 1), which is scaled to unit length: 1 / sqrt(2) on both
    // axes.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {{engine::Key::RightArrow}, {1, 0, 0}},
        {{engine::Key::A}, {-1, 0, 0}},
        {{engine::Key::W}, {0, 0, 1}},
        {{engine::Key::DownArrow}, {0, 0, -1}},
        {{engine::Key::UpArrow, engine::Key::D}, {d, 0, d}},
    };
    for (const Case& c : cases) {
        for (engine::Key k : c.keys) input.KeyDown(k);
        Frames(1);
        EXPECT_TRUE(stick->isturn) << engine::KeyName(c.keys[0]);
        ExpectVec(stick->cardir, c.dir, std::string(engine::KeyName(c.keys[0])).c_str());
        for (engine::Key k : c.keys) input.KeyUp(k);
        Frames(1);
        EXPECT_FALSE(stick->isturn) << "keys let go";
        ExpectVec(stick->cardir, {0, 0, 0}, "keys let go");
    }
    // Opposite keys cancel out: no turning.
    input.KeyDown(engine::Key::LeftArrow);
    input.KeyDown(engine::Key::RightArrow);
    Frames(1);
    EXPECT_FALSE(stick->isturn);
}

TEST_F(GunnerTest, TheThumbWinsOverTheKeys) {
    stick->OnDragIng({500, 500, 0});
    // This drag points down the screen, (0, 0, -1), while the key would give (1, 0, 0), so the
    // result shows which source was used.
    stick->OnDragIng({500, 400, 0});
    world->GetSystem<engine::InputSystem>().KeyDown(engine::Key::RightArrow);
    Frames(1);
    ExpectVec(stick->cardir, {0, 0, -1}, "the thumb's direction");
}

TEST_F(GunnerTest, YawTowardsIsTheSignedAngleFromForward) {
    struct Case {
        glm::vec3 d;
        float yaw;
    };
    // Positive yaw turns towards +x: (1, 0, 1) is 45 and (-1, 0, -1) is -135. Straight back counts
    // as +180, and a zero vector gives 0, which is what sends the gunner to yaw 0 on a fresh
    // touch.
    for (const Case& c : std::vector<Case>{{{0, 0, 1}, 0},
                                           {{1, 0, 0}, 90},
                                           {{-1, 0, 0}, -90},
                                           {{0, 0, -1}, 180},
                                           {{1, 0, 1}, 45},
                                           {{-1, 0, -1}, -135},
                                           {{0, 0, 0}, 0}})
        EXPECT_NEAR(Player::YawTowards(c.d), c.yaw, 1e-3f) << c.d.x << "," << c.d.z;
}

TEST_F(GunnerTest, AnimationSpeedMakesOneAttackClipOneFiringInterval) {
    struct Case {
        const char* scene;
        int coolDown;
        float speed;
    };
    // In the fight scenes the speed is 180 / coolDown: 360 ms gives 0.5 and 240 ms gives 0.75. In
    // beingUI it stays 1 for a 360 ms interval.
    for (const Case& c : std::vector<Case>{
             {"fight1", 180, 1.0f}, {"fight1", 360, 0.5f}, {"fight2", 240, 0.75f}, {"beingUI", 360, 1.0f}})
        EXPECT_FLOAT_EQ(Player::AnimationSpeed(c.scene, c.coolDown), c.speed) << c.scene << " " << c.coolDown;

    Sys::Instance().sceneName = "fight1";
    // The scene and the hero level must be in place before the gunner starts, since its animator
    // speed comes from them: 180 / 320 is 0.5625.
    GameDate::Instance().date.maxHeroLv = 12;  // a flamethrower hero, 320 ms
    Gunner();
    Frames(1);
    EXPECT_FLOAT_EQ(gunner->playAnim->speed, 180.0f / 320.0f);
}

TEST_F(GunnerTest, ArmingGivesTheFighterABodyAndAGunAndThePoseNeither) {
    engine::GameObject* fighter = Gunner(GunnerRole::Fighting);
    EXPECT_EQ(fighter->tag, "Player");
    EXPECT_TRUE(fighter->GetComponent<engine::SphereCollider>());
    EXPECT_TRUE(fighter->GetComponentInChildren<Gun>());
    EXPECT_EQ(gunner->player.get(), fighter->transform);
    EXPECT_TRUE(gunner->playAnim);

    engine::GameObject* pose = Gunner(GunnerRole::Posing);
    EXPECT_TRUE(pose->GetComponent<Player>());
    EXPECT_NE(pose->tag, "Player");
    EXPECT_FALSE(pose->GetComponent<engine::SphereCollider>());
    EXPECT_FALSE(pose->GetComponentInChildren<Gun>(true));
    // Nothing the board or the menus show is armed.
    EXPECT_FALSE(world->Instantiate("HeroModel/hero2")->GetComponent<Player>());
}

TEST_F(GunnerTest, TheGunnerTurnsOnlyOnceTheAttackHasBegun) {
    Gunner();
    Frames(1);
    stick->OnDragIng({500, 500, 0});
    stick->OnDragIng({600, 500, 0});  // world +x
    Frames(30);
    EXPECT_NEAR(GunnerYaw(), 0.0f, 1e-3f) << "idle until the battle begins";

    Post(FrameWork::msg::beingAttack);
    EXPECT_TRUE(gunner->canAttack);
    Frames(60);
    // Turning closes a fraction of the remaining gap per step, so the yaw nears 90 without landing
    // on it exactly; angle holds the target itself, hence its tighter tolerance.
    EXPECT_NEAR(GunnerYaw(), 90.0f, 0.5f);
    EXPECT_NEAR(gunner->angle, 90.0f, 1e-3f);

    // A thumb lifted keeps the heading.
    stick->OnDragEnd();
    Frames(30);
    EXPECT_NEAR(GunnerYaw(), 90.0f, 0.5f);

    // The first drag after a release has no direction yet, and the gunner swings to yaw 0.
    stick->OnDragIng({100, 100, 0});
    Frames(60);
    EXPECT_NEAR(GunnerYaw(), 0.0f, 0.5f);

    Post(FrameWork::msg::gameFailed);
    EXPECT_FALSE(gunner->canAttack);
    EXPECT_TRUE(gunner->playAnim->GetBool("dead"));
    // This drag points to yaw 180, so a gunner that still turned would visibly leave 0.
    stick->OnDragIng({100, 0, 0});
    Frames(30);
    EXPECT_NEAR(GunnerYaw(), 0.0f, 0.5f) << "a fallen gunner no longer turns";
}

TEST_F(GunnerTest, TheStepFactorIsTenTimesTheStep) {
    Gunner();
    // The frame inside Post runs before the stick is touched, so the gunner still has the identity
    // rotation when the single step is taken.
    Post(FrameWork::msg::beingAttack);
    stick->OnDragIng({500, 500, 0});
    stick->OnDragIng({600, 500, 0});
    gunner->VectControl();  // one step of 0.02 s moves a fifth of the way
    // The factor is 10 * 0.02 = 0.2, applied to the rotations themselves, from identity towards 90
    // degrees about y.
    const glm::quat expected =
        engine::Mathf::Lerp(glm::quat(1, 0, 0, 0), engine::Mathf::Euler(0, 90, 0), 0.2f);
    EXPECT_NEAR(glm::dot(gunner->player->rotation(), expected), 1.0f, 1e-4f);
}

TEST_F(GunnerTest, GameOverPosesFollowTheOutcome) {
    Sys::Instance().sceneName = "fight1";
    Gunner(GunnerRole::Posing);
    Frames(1);
    engine::Animator& anim = *gunner->playAnim;
    const float battleSpeed = anim.speed;
    // Hero1's 240 ms gives 180 / 240 = 0.75. The speed must differ from 1 here, or the later check
    // for a reset to 1 would pass without any reset.
    ASSERT_NE(battleSpeed, 1.0f) << "hero1 fires every 240 ms";

    Sys::Instance().endState = 0;
    Post(FrameWork::msg::heroGameOverAnim);
    EXPECT_FLOAT_EQ(anim.speed, battleSpeed) << "no outcome, no pose";
    EXPECT_FALSE(anim.IsInState("die"));

    Sys::Instance().endState = 1;
    Post(FrameWork::msg::heroGameOverAnim);
    EXPECT_FLOAT_EQ(anim.speed, 1.0f);
    EXPECT_TRUE(anim.IsInState("die"));

    // A second model is armed because the first is already in the die state.
    engine::GameObject* winner = Gunner(GunnerRole::Posing);
    Frames(1);
    Sys::Instance().endState = 2;
    Post(FrameWork::msg::heroGameOverAnim);
    Frames(2);
    EXPECT_TRUE(winner->GetComponent<engine::Animator>()->IsInState("win"));
}

}  // namespace
