// The poser on a small zombie: pivots that leave the model or die apart from it, pivots set
// by something else while their pose holds, and which stored sample a clip time takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "content/kit/ModelLibrary.h"
#include "content/kit/ModelPoser.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Renderer.h"

namespace {

using content::kit::ModelKind;
using content::kit::PoseSheet;

constexpr double kFrame = 1.0 / 60;

// Hips carrying two legs and two arms, each pivot with a part.
constexpr const char* kZombie = R"({"name":"testZombie","kind":"enemy","template":"Test/zombie","nodes":[
  {"name":"hips","parent":"","pos":[0,0.7,0],"role":"hips"},
  {"name":"pelvis","parent":"hips","shape":"box","size":[0.4,0.2,0.3]},
  {"name":"legL","parent":"hips","pos":[-0.13,-0.06,0],"role":"legL"},
  {"name":"thighL","parent":"legL","shape":"capsule","size":[0.2,0.5,0.2],"pos":[0,-0.26,0]},
  {"name":"legR","parent":"hips","pos":[0.13,-0.06,0],"role":"legR"},
  {"name":"thighR","parent":"legR","shape":"capsule","size":[0.2,0.5,0.2],"pos":[0,-0.26,0]},
  {"name":"armL","parent":"hips","pos":[-0.3,0.5,0],"role":"armL"},
  {"name":"handL","parent":"armL","shape":"box","size":[0.1,0.4,0.1],"pos":[0,-0.2,0]},
  {"name":"armR","parent":"hips","pos":[0.3,0.5,0],"role":"armR"},
  {"name":"handR","parent":"armR","shape":"box","size":[0.1,0.4,0.1],"pos":[0,-0.2,0]}]})";

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ModelPoserTest : public ::testing::Test {
  protected:
    ModelPoserTest() {
        std::string error;
        auto desc = content::kit::ParseModel(kZombie, &error);
        EXPECT_TRUE(desc) << error;
        model = content::kit::BuildModel(world, *desc, nullptr);
        animator = model->GetComponent<engine::Animator>();
        // This world draws nothing; an enemy's poser would wait for frames that are drawn.
        model->GetComponent<content::kit::ModelPoser>()->when = content::kit::PoseWhen::Always;
    }
    engine::Transform* Find(const char* path) { return model->transform->Find(path); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    engine::World world;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(ModelPoserTest, PivotsThatLeaveTheModelOrDieApartFromItAreNotTouched) {
    Frames(1);
    engine::Transform* hips = Find("hips");
    engine::Transform* armR = Find("hips/armR");
    world.Destroy(Find("hips/armL")->gameObject);
    armR->SetParent(nullptr);
    Frames(1);  // armL is gone at the end of this frame
    const glm::quat swayed = armR->localRotation();
    Frames(5);
    EXPECT_FALSE(SameBits(armR->localRotation(), swayed)) << "a pivot taken out is still posed";
    world.Destroy(armR->gameObject);  // a root now: its going changes no parent
    Frames(2);
    const glm::vec3 bobbed = hips->localPosition();
    Frames(10);
    EXPECT_FALSE(SameBits(hips->localPosition(), bobbed)) << "the remaining pivots keep their idle";
}

TEST_F(ModelPoserTest, APivotSetByOthersTakesItsPoseBackWhileThePoseHolds) {
    animator->Play("die");
    Frames(90);  // the fall is over: every frame now takes the clip's last pose
    engine::Transform* leg = Find("hips/legL");  // legs lie still through a fall
    engine::Transform* hips = Find("hips");      // the hips fall, then hold
    engine::Transform* thigh = Find("hips/legL/thighL");
    const glm::quat legRotation = leg->localRotation();
    const glm::vec3 hipsPosition = hips->localPosition();
    const glm::vec3 thighWorld = thigh->position();

    leg->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
    hips->SetLocalPosition(hipsPosition + glm::vec3(0, 1, 0));
    EXPECT_FALSE(SameBits(thigh->position(), thighWorld));
    Frames(1);
    EXPECT_TRUE(SameBits(leg->localRotation(), legRotation));
    EXPECT_TRUE(SameBits(hips->localPosition(), hipsPosition));
    EXPECT_TRUE(SameBits(thigh->position(), thighWorld)) << "the parts follow their pivots back";
}

// An enemy's limbs are posed only in frames a renderer draws, or when a dump reads them; any
// other kind of model, whose pivots the game may read (a partner fires from its gun's pivot),
// in every frame.
TEST(ModelPoserFrames, EnemiesArePosedOnlyWhenDrawnOtherKindsAlways) {
    struct DrawingRenderer final : engine::IRenderer {
        void Render(engine::World&) override {}
        bool SaveScreenshot(const std::string&) override { return false; }
    };
    struct Case {
        const char* what;
        const char* kind;
        bool drawn;
        bool posed;
    };
    const Case cases[] = {
        {"an enemy, headless", "enemy", false, false},
        {"an enemy in a window", "enemy", true, true},
        {"a partner, headless", "partner", false, true},
        {"a boss, headless", "boss", false, true},
    };
    for (const Case& c : cases) {
        engine::NullRenderer headless;
        DrawingRenderer window;
        engine::Services services;
        services.renderer = c.drawn ? static_cast<engine::IRenderer*>(&window) : &headless;
        engine::World world(services);
        std::string text = kZombie;
        text.replace(text.find("\"enemy\""), 7, std::string("\"") + c.kind + "\"");
        std::string error;
        auto desc = content::kit::ParseModel(text, &error);
        ASSERT_TRUE(desc) << error;
        engine::GameObject* model = content::kit::BuildModel(world, *desc, nullptr);
        engine::Transform* hips = model->transform->Find("hips");
        const glm::vec3 rest = hips->localPosition();
        for (int i = 0; i < 20; ++i) world.Tick(kFrame);
        EXPECT_EQ(!SameBits(hips->localPosition(), rest), c.posed) << c.what;
        content::kit::PoseModelsLeftForDrawing(world);  // as a dump of the world does
        EXPECT_FALSE(SameBits(hips->localPosition(), rest)) << c.what << ", when a dump asks";
    }
}

TEST(PoseSheetSamples, AClipTimeTakesTheNearestStoredPoseHeldToTheClip) {
    PoseSheet sheet;
    ASSERT_TRUE(sheet.AddPivot("hips", 0, {0, 0.7f, 0}, glm::quat(1, 0, 0, 0)));
    auto controller = content::kit::ControllerFor(ModelKind::Enemy);
    const int walk = controller->FindState("ZombieA_walk");
    const float length = controller->states[static_cast<size_t>(walk)].length;
    const float step = PoseSheet::kStep;
    auto sample = [&](float seconds) { return sheet.Sample(*controller, walk, seconds); };
    const struct {
        float seconds;
        float sameAs;
    } cases[] = {
        {0.4f * step, 0},
        {0.6f * step, step},
        {7.45f * step, 7 * step},
        {7.55f * step, 8 * step},
        {-1.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {length - 0.2f * step, length},
        {length + 5.0f, length},
    };
    for (const auto& c : cases) {
        ASSERT_NE(sample(c.seconds), nullptr) << c.seconds;
        EXPECT_EQ(sample(c.seconds), sample(c.sameAs)) << c.seconds << " s";
    }
    EXPECT_NE(sample(0), sample(step)) << "neighbouring steps are stored apart";
}

}  // namespace
