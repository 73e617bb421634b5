// Camera projection and picking in canvas pixels, the main camera and on-demand rendering.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/Renderer.h"

using namespace engine;

namespace {

// Portrait canvas, x then y. Its centre is (540, 960), which is where the expected numbers in the
// tests below come from. Pixel y grows upwards, so (0, 0) is the bottom left corner.
const glm::vec2 kCanvas{1080, 1920};

// GoogleTest builds a new fixture for each test, so every test starts with its own empty world and
// no cameras left over from another.
class CameraTest : public ::testing::Test {
  protected:
    // The camera sits on a new object with an untouched transform, which the projection tests rely
    // on: it stands at the origin and looks along +z. The pointer is good only until the object is
    // destroyed.
    Camera* MakeCamera(const char* name = "camera") {
        return world.CreateGameObject(name)->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, PointStraightAheadProjectsToTheCanvasCentre) {
    Camera* cam = MakeCamera();
    glm::vec3 p = cam->WorldToScreenPoint({0, 0, 10}, kCanvas);
    EXPECT_NEAR(p.x, 540, 1e-3);
    EXPECT_NEAR(p.y, 960, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-4) << "z is the distance in front of the camera";

    glm::vec3 rightUp = cam->WorldToScreenPoint({1, 1, 10}, kCanvas);
    EXPECT_GT(rightUp.x, 540) << "+x is to the right";
    EXPECT_GT(rightUp.y, 960) << "+y is up";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}, kCanvas).z, 0) << "behind the camera";
}

// With a 90 degree vertical field of view the top edge lies 45 degrees up. At depth 10 that is a
// height of 10 * tan(45) = 10, so the point (0, 10, 10) lands on y = 1920.
TEST_F(CameraTest, TopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90;
    glm::vec3 p = cam->WorldToScreenPoint({0, 10, 10}, kCanvas);  // 45 degrees up
    EXPECT_NEAR(p.y, 1920, 1e-2);
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6);
}

TEST_F(CameraTest, ScreenPointToRayRoundTripsThroughWorldToScreenPoint) {
    Camera* perspective = MakeCamera("battle");
    // This camera looks down at the origin at about 46 degrees, and the other one is turned on two
    // axes, so a mistake in applying the rotation cannot hide behind an axis-aligned view.
    perspective->transform->SetPosition({0, 51, -49});
    perspective->transform->LookAt({0, 0, 0});
    Camera* ortho = MakeCamera("ortho");
    ortho->orthographic = true;
    ortho->orthographicSize = 8;
    ortho->transform->SetPosition({3, 4, -20});
    ortho->transform->SetEulerAngles({10, 30, 0});

    const glm::vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 40}};
    for (Camera* cam : {perspective, ortho}) {
        for (glm::vec2 p : points) {
            Ray ray = cam->ScreenPointToRay(p, kCanvas);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
            // Two distances on one ray must fall on the same pixel, which checks the direction as
            // well as the origin. Depth is not compared here, because away from the centre of a
            // perspective view d along the ray is more than the depth in front of the camera.
            for (float d : {1.0f, 30.0f}) {
                glm::vec3 back = cam->WorldToScreenPoint(ray.GetPoint(d), kCanvas);
                EXPECT_NEAR(back.x, p.x, 0.05) << cam->gameObject->name << " d=" << d;
                EXPECT_NEAR(back.y, p.y, 0.05) << cam->gameObject->name << " d=" << d;
            }
            // Here z is the depth in front of the camera, so all three components have to survive
            // the round trip.
            glm::vec3 world = cam->ScreenToWorldPoint({p, 12.0f}, kCanvas);
            glm::vec3 again = cam->WorldToScreenPoint(world, kCanvas);
            EXPECT_TRUE(glm::all(glm::epsilonEqual(again, glm::vec3(p, 12.0f), 0.05f)))
                << cam->gameObject->name;
        }
    }
    Ray centre = perspective->ScreenPointToRay({540, 960}, kCanvas);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(centre.direction, perspective->transform->forward(), 1e-4f)));
}

TEST_F(CameraTest, ViewportOffsetShiftsThePicture) {
    // The screen shake moves the viewport by a fraction of the screen.
    Camera* cam = MakeCamera();
    // The size stays 1 by 1, so the picture moves without scaling: 0.1 * 1080 = 108 pixels right
    // and 0.05 * 1920 = 96 pixels down.
    cam->rect = {0.1f, -0.05f, 1, 1};
    glm::vec3 p = cam->WorldToScreenPoint({0, 0, 5}, kCanvas);
    EXPECT_NEAR(p.x, 540 + 108, 1e-2);
    EXPECT_NEAR(p.y, 960 - 96, 1e-2);
}

TEST_F(CameraTest, TargetTextureSetsTheScreenAndAspect) {
    Camera* cam = MakeCamera();
    cam->targetTexture = RenderTexture::Create(256, 128);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // With no canvas passed, the 256 by 128 texture is the screen, so the centre is (128, 64).
    glm::vec3 p = cam->WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(p.x, 128, 1e-3);
    EXPECT_NEAR(p.y, 64, 1e-3);
    // An aspect set by hand wins over the 2.0 taken from the texture.
    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_NE(RenderTexture::CreateLike(*cam->targetTexture)->id, cam->targetTexture->id);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera("ui");
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    first->gameObject->tag = second->gameObject->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    world.Destroy(second->gameObject);
    // Destroy takes effect fully at the end of the frame, so a tick is run before the camera list
    // is checked.
    world.Tick(1.0 / 60);
    EXPECT_EQ(Camera::main(), nullptr);
    untagged->depth = 5;
    // The list holds enabled cameras with or without the tag: "first" is disabled and "second" is
    // destroyed, which leaves one.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST_F(CameraTest, MainFollowsEveryChangeBetweenTwoAsks) {
    // The answer is kept between asks: each step asks once before the change and once after.
    Camera* ui = MakeCamera("ui");
    Camera* battle = MakeCamera("battle");
    battle->gameObject->tag = "MainCamera";
    ASSERT_EQ(Camera::main(), battle);

    ui->gameObject->tag = "MainCamera";  // a camera enabled earlier takes the tag
    EXPECT_EQ(Camera::main(), ui);
    ui->gameObject->tag = "Untagged";
    EXPECT_EQ(Camera::main(), battle);

    battle->gameObject->tag = "Untagged";  // the main one gives it up
    EXPECT_EQ(Camera::main(), nullptr);
    ui->gameObject->tag = "MainCamera";  // with no main camera, any camera can take it
    EXPECT_EQ(Camera::main(), ui);
    ui->gameObject->tag = "Untagged";
    battle->gameObject->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), battle);

    // The object's active flag and the component's enabled flag are separate switches, and either
    // one must refresh the kept answer in both directions.
    battle->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    battle->gameObject->SetActive(true);
    EXPECT_EQ(Camera::main(), battle);
    battle->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    battle->SetEnabled(true);
    EXPECT_EQ(Camera::main(), battle);

    GameObject* parent = world.CreateGameObject("rig");
    Camera* added = world.CreateGameObject("added", parent->transform)->AddComponent<Camera>();
    added->gameObject->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), battle) << "a camera enabled later does not take the place";
    battle->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), added);
    parent->SetActive(false);  // the camera's parent switches off
    EXPECT_EQ(Camera::main(), nullptr);
    parent->SetActive(true);
    // "battle" comes back on after "added" and still wins, so switching a camera off and on does
    // not cost it its place.
    battle->gameObject->SetActive(true);
    EXPECT_EQ(Camera::main(), battle);

    world.Destroy(battle->gameObject);  // gone at once, although destroyed at the frame's end
    EXPECT_EQ(Camera::main(), added);
    world.Tick(1.0 / 60);
    EXPECT_EQ(Camera::main(), added);
    // No tick follows, so the kept pointer has to be dropped during the call itself or main()
    // would return a destroyed camera.
    world.DestroyImmediate(added->gameObject);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainIsAskedOfTheCurrentWorld) {
    Camera* here = MakeCamera("here");
    here->gameObject->tag = "MainCamera";
    ASSERT_EQ(Camera::main(), here);
    {
        World other;  // becomes the current world
        EXPECT_EQ(Camera::main(), nullptr);
        Camera* there = other.CreateGameObject("there")->AddComponent<Camera>();
        there->gameObject->tag = "MainCamera";
        EXPECT_EQ(Camera::main(), there);
        world.MakeCurrent();
        EXPECT_EQ(Camera::main(), here);
        // Makes the inner world current again so that it is destroyed while current. The outer
        // world is then chosen explicitly before the next ask.
        other.MakeCurrent();
    }
    world.MakeCurrent();
    EXPECT_EQ(Camera::main(), here);
}

TEST_F(CameraTest, RenderDrawsAtOnceThroughTheRenderer) {
    struct CountingRenderer : IRenderer {
        std::vector<uint32_t> targets;
        void Render(World&) override {}
        bool SaveScreenshot(const std::string&) override { return false; }
        // Records the texture id at the moment of the call. If drawing were put off, both entries
        // would hold the id of b, since the target is swapped between the two renders. The target
        // is dereferenced, so it must be set before Render().
        void RenderCamera(World&, Camera& c) override { targets.push_back(c.targetTexture->id); }
    } renderer;
    world.services().renderer = &renderer;
    Camera* cam = MakeCamera();
    cam->renderOnDemand = true;
    auto a = RenderTexture::Create(64, 64), b = RenderTexture::Create(64, 64);
    cam->targetTexture = a;
    cam->Render();
    cam->targetTexture = b;
    cam->Render();
    EXPECT_EQ(renderer.targets, (std::vector<uint32_t>{a->id, b->id}));
    EXPECT_EQ(cam->renderCount(), 2);
    // The renderer is a local of this test while the world belongs to the fixture and outlives it,
    // so the pointer is cleared before it dangles.
    world.services().renderer = nullptr;
}

}  // namespace
