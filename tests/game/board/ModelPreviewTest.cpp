// Model preview in texture widgets, drag-to-turn of the menu models, and the panels' pop-open.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/board/AllModelRenderControl.h"
#include "game/board/TarnisSmoothUi3DCamera.h"
#include "game/board/UIShowSmallToBig.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "tests/game/GameFixture.h"

namespace {

// Counts the layer each model part had whenever the preview camera drew.
class LayerSpy final : public engine::IRenderer {
  public:
    // Counts camera draws, not frames: three widgets redrawn on two frames give 6.
    int renders = 0;
    // Each mesh adds 1 or 0 per draw, so the sum equals renders only while an average of one part
    // per draw is on the layer.
    int partsOnPreviewLayer = 0;
    bool keepsPictures = false;  // like the window's renderer once a texture was drawn
    // One answer serves every texture, so setting the flag back to false makes all the widgets'
    // pictures count as gone at once.
    bool KeepsPicture(const engine::RenderTexture&) const override { return keepsPictures; }
    void Render(engine::World&) override {}
    void RenderCamera(engine::World& world, engine::Camera&) override {
        ++renders;
        // The layer has to be read during the draw, because the parts are back on layer 0 once the
        // frame is over.
        for (auto* mesh : world.FindObjectsOfType<engine::MeshRenderer>())
            partsOnPreviewLayer += mesh->gameObject->layer == AllModelRenderControl::kPreviewLayer;
    }
    bool SaveScreenshot(const std::string&) override { return false; }
};

// Swaps the world's renderer for the spy before a preview is requested, so that every draw the
// tests cause is counted.
class ModelPreviewTest : public GameFixture {
  protected:
    ModelPreviewTest() {
        world->services().renderer = &spy;
        for (const char* path : {"HeroModel/heroA", "HeroModel/heroB"})
            world->RegisterTemplate(path, [](engine::World& w, engine::Transform* parent) {
                // The root carries no mesh, only its child does. The preview layer therefore has
                // to reach below the root for the spy to see it, and GetChild(0) finds the drawn
                // part.
                engine::GameObject* root = w.CreateGameObject("model", parent);
                engine::GameObject* body = w.CreateGameObject("body", root->transform);
                body->AddComponent<engine::MeshRenderer>();
                return root;
            });
        canvas = world->CreateGameObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Frames(1);
    }
    engine::RawImage* Widget(const std::string& name) {
        return world->CreateGameObject<engine::RectTransform>(name, canvas->transform)
            ->AddComponent<engine::RawImage>();
    }
    // The map's operator[] adds an empty entry for an unknown key, so a path that was never pooled
    // reads as 0.
    size_t Pooled(const std::string& key) { return Sys::Instance().recyclePool[key].size(); }

    LayerSpy spy;
    engine::GameObject* canvas = nullptr;
};

TEST_F(ModelPreviewTest, WidgetsShowingOnePathShareItsModelUntilTheLastLetsGo) {
    AllModelRenderControl& renderer = AllModelRenderControl::Instance();
    engine::RawImage* a = Widget("a");
    engine::RawImage* b = Widget("b");
    renderer.RequestRender(a, "HeroModel/heroA");
    renderer.RequestRender(b, "HeroModel/heroA");
    EXPECT_EQ(renderer.modelCount(), 1u);
    ASSERT_TRUE(a->texture && b->texture);
    EXPECT_NE(a->texture, b->texture);  // one picture per widget
    // Kept for the check after the change of path: the widget must go on using this very texture,
    // with the other model drawn into it.
    auto textureOfA = a->texture;

    // a moves to another level: the shared model stays for b, a keeps its texture.
    renderer.RequestRender(a, "HeroModel/heroB");
    EXPECT_EQ(renderer.modelCount(), 2u);
    EXPECT_EQ(a->texture, textureOfA);
    // Nothing is pooled yet, because b still shows heroA although a has left it.
    EXPECT_EQ(Pooled("HeroModel/heroA"), 0u);

    // ... and back to the level b shows: reuses that model; heroB goes back to the pool.
    renderer.RequestRender(a, "HeroModel/heroA");
    EXPECT_EQ(renderer.modelCount(), 1u);
    EXPECT_EQ(Pooled("HeroModel/heroB"), 1u);

    // The first release leaves the model with b; only the second brings the count to 0 and sends
    // it to the pool.
    renderer.RemoveRener(a);
    EXPECT_EQ(renderer.modelCount(), 1u);
    renderer.RemoveRener(b);
    EXPECT_EQ(renderer.modelCount(), 0u);
    EXPECT_EQ(Pooled("HeroModel/heroA"), 1u);
    // A pooled model is switched off, so it takes no part in the scene while it waits to be used
    // again.
    EXPECT_FALSE(Sys::Instance().recyclePool["HeroModel/heroA"].front()->activeSelf());
    EXPECT_EQ(b->texture, nullptr);
}

TEST_F(ModelPreviewTest, EveryWidgetIsDrawnEachFrameWithOnlyItsModelOnThePreviewLayer) {
    AllModelRenderControl& renderer = AllModelRenderControl::Instance();
    renderer.RequestRender(Widget("a"), "HeroModel/heroA");
    renderer.RequestRender(Widget("b"), "HeroModel/heroB");
    renderer.RequestRender(Widget("c"), "HeroModel/heroB");
    Frames(2);
    // With no pictures kept, every widget is redrawn each frame: 3 widgets times 2 frames is 6,
    // although b and c share one model.
    EXPECT_EQ(spy.renders, 6);
    // One model part was on layer 5 per render, and none stays there afterwards.
    EXPECT_EQ(spy.partsOnPreviewLayer, 6);
    for (auto* mesh : world->FindObjectsOfType<engine::MeshRenderer>()) EXPECT_EQ(mesh->gameObject->layer, 0);
    engine::Camera* camera = renderer.m_camera.get();
    // 32 is 1 << 5, the mask that lets through layer 5 and nothing else.
    EXPECT_EQ(camera->cullingMask, 32u);
    // The six draws above happened although the camera is disabled, so they don't depend on its
    // being an active scene camera.
    EXPECT_FALSE(camera->enabled());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
}

TEST_F(ModelPreviewTest, AStillModelIsDrawnOnceAndAgainWhenItMovesOrItsPictureIsGone) {
    spy.keepsPictures = true;
    AllModelRenderControl& renderer = AllModelRenderControl::Instance();
    renderer.RequestRender(Widget("a"), "HeroModel/heroA");
    renderer.RequestRender(Widget("b"), "HeroModel/heroB");
    Frames(3);
    // Three frames passed but each of the two widgets was drawn just once, since nothing moved and
    // the pictures were kept.
    EXPECT_EQ(spy.renders, 2);
    // A part of one model turns: only its widget is drawn again.
    engine::GameObject* body = renderer.ModelFor("HeroModel/heroA")->transform->GetChild(0)->gameObject;
    // The child is turned and not the root, so a change has to be noticed anywhere in the model.
    // The count goes from 2 to 3.
    body->transform->SetLocalEulerAngles({0, 30, 0});
    Frames(1);
    EXPECT_EQ(spy.renders, 3);
    // A new colour must count as a change too, even though no transform differs.
    body->GetComponent<engine::MeshRenderer>()->color = {1, 0, 0, 1};
    Frames(1);
    EXPECT_EQ(spy.renders, 4);
    // The renderer let the pictures go (hidden for a while): both are drawn afresh.
    spy.keepsPictures = false;
    Frames(1);
    // 4 draws so far plus one for each of the two widgets makes 6, with neither model touched.
    EXPECT_EQ(spy.renders, 6);
}

TEST_F(ModelPreviewTest, DestroyedWidgetsAndModelsAreSkippedAndASecondRendererStaysInert) {
    AllModelRenderControl& renderer = AllModelRenderControl::Instance();
    engine::RawImage* a = Widget("a");
    renderer.RequestRender(a, "HeroModel/heroA");
    renderer.RequestRender(Widget("b"), "HeroModel/heroB");
    // The widget goes away without RemoveRener, so the renderer has to find out by itself and let
    // the model go.
    engine::Destroy(a->gameObject);
    engine::Destroy(renderer.ModelFor("HeroModel/heroB"));
    // This frame carries out both destructions; the counter is cleared after it so that only the
    // settled state is measured.
    Frames(1);
    spy.renders = 0;
    Frames(1);
    // Neither widget can be drawn now: a no longer exists, and b has lost its model.
    EXPECT_EQ(spy.renders, 0);
    EXPECT_EQ(renderer.widgetCount(), 1u);  // the destroyed widget is forgotten, its model pooled
    EXPECT_EQ(Pooled("HeroModel/heroA"), 1u);

    // Adding a second component must not take over Instance; requests made on it end up with the
    // first.
    auto* second = world->CreateGameObject("another")->AddComponent<AllModelRenderControl>();
    EXPECT_EQ(&AllModelRenderControl::Instance(), &renderer);
    second->RequestRender(Widget("c"), "HeroModel/heroA");  // handed to the live one
    // b, still registered without its model, and the new c make 2.
    EXPECT_EQ(renderer.widgetCount(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Turning

class TurnTest : public GameFixture {
  protected:
    // Each model gets its own turning component, told apart by isHero alone, so a test can check
    // that one screen's messages leave the other model still.
    TurnTest() {
        heroNode = world->CreateGameObject("hero")->transform;
        friendNode = world->CreateGameObject("friend")->transform;
        auto* h = heroNode->gameObject->AddComponent<TarnisSmoothUi3DCamera>();
        h->player = heroNode;
        auto* f = friendNode->gameObject->AddComponent<TarnisSmoothUi3DCamera>();
        f->player = friendNode;
        f->isHero = false;
        Frames(1);
    }
    // Only x varies, and the frame afterwards lets the components read the new position.
    void Pointer(float x) {
        world->GetSystem<engine::InputSystem>().PointerMove(0, {x, 900});
        Frames(1);
    }
    void Post(FrameWork::MessageName type) {
        FrameWork::cmessage_center::Post(type);
        Frames(1);
    }
    engine::Transform* heroNode;
    engine::Transform* friendNode;
};

TEST_F(TurnTest, DraggingTurnsOnlyTheModelOfItsScreen) {
    // Starting at 40 shows that a drag adds to the present angle instead of replacing it.
    heroNode->SetEulerAngles({0, 40, 0});
    // The pointer is placed before the screen opens, so that 500 is where the drag is measured
    // from.
    Pointer(500);
    Post(FrameWork::msg::BeginShowModel);
    Pointer(350);
    // The pointer rests during these frames, which must add no further turn.
    Frames(2);
    // The ratio is 0.2 degrees per pixel, against the direction of the drag: 40 + 150 * 0.2 = 70.
    EXPECT_NEAR(heroNode->eulerAngles().y, 70, 0.01);  // 150 px left = +30 degrees
    EXPECT_NEAR(friendNode->eulerAngles().y, 0, 0.01);
    Post(FrameWork::msg::EndShowModel);
    // If the hero still listened, these 550 px to the right would turn it by −110 degrees.
    Pointer(900);
    EXPECT_NEAR(heroNode->eulerAngles().y, 70, 0.01);  // keeps its angle

    // The friend's drag starts from 900, where the pointer is now, so the earlier movement does
    // not count for it.
    Post(FrameWork::msg::BeginShowFriendModel);
    Pointer(1000);
    Frames(2);
    EXPECT_NEAR(heroNode->eulerAngles().y, 70, 0.01);
    EXPECT_NEAR(friendNode->eulerAngles().y, -20, 0.01);  // 100 px right = −20 degrees
}

// ---------------------------------------------------------------------------------------------
// Pop-open

using PopOpenTest = GameFixture;

TEST_F(PopOpenTest, APanelPopsOpenInAQuarterSecondAndAlwaysToItsFullSize) {
    engine::GameObject* panel = world->CreateGameObject<engine::RectTransform>("panel");
    // The component is added while the panel is off, so the SetActive(true) below is the first
    // opening it reacts to.
    panel->SetActive(false);
    auto* pop = panel->AddComponent<UIShowSmallToBig>();
    panel->SetActive(true);
    // No frame has run since the activation, so the panel must be shrunk at once or it would flash
    // at full size.
    EXPECT_EQ(panel->transform->localScale(), glm::vec3(0.0f));
    Frames(8);
    EXPECT_TRUE(pop->growing());
    panel->SetActive(false);  // closed half-open
    panel->SetActive(true);
    // The target size must stay 1 after closing half-way. Taken from the scale at that moment, it
    // would leave the panel smaller at each reopening.
    EXPECT_EQ(pop->nowSize, glm::vec3(1.0f));
    // Counted from the second opening, so at least 14 frames also proves that growth starts again
    // from the beginning and does not resume after the first 8.
    const int frames = FramesUntil([&] { return !pop->growing(); });
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 18);
    EXPECT_EQ(panel->transform->localScale(), glm::vec3(1.0f));
}

}  // namespace
