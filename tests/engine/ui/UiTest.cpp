// UI layout, hit-testing, pointer event dispatch and the widgets built on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// The aspect is height over width: 1080 * 16 / 9 = 1920.
constexpr float kTallAspect = 16.0f / 9.0f;  // 1080 x 1920

// A canvas on a fresh world, fed through the input system like the platform does.
struct UiScene {
    // The screen aspect is static state of Canvas, so it is set before the canvas is made and does
    // not depend on what ran earlier.
    UiScene() {
        Canvas::SetScreenAspect(kTallAspect);
        canvasObject = world.CreateGameObject<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        input = &world.GetSystem<InputSystem>();
    }
    // The aspect outlives the scene, and some tests change it. Putting it back keeps the next test
    // on a 1080 x 1920 canvas.
    ~UiScene() { Canvas::SetScreenAspect(kTallAspect); }

    // A widget centred at a canvas point.
    GameObject* Widget(const std::string& name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr,
                       bool withImage = true) {
        GameObject* g =
            world.CreateGameObject<RectTransform>(name, parent ? parent : canvasObject->transform);
        auto* rt = Rt(g);
        // sizeDelta is the plain size only while both anchors are at the same point, as they are
        // on a new widget. A test that spreads the anchors later changes what this number means.
        rt->sizeDelta = size;
        rt->SetPosition({center, 0});
        if (withImage) g->AddComponent<Image>();
        return g;
    }
    // The cast is unchecked, so it may be used only on objects created with RectTransform as their
    // transform type.
    static RectTransform* Rt(GameObject* g) { return static_cast<RectTransform*>(g->transform); }
    void Frame() { world.Tick(1.0 / 60); }
    // Press and release are queued before the first tick. Two ticks follow, so the result does not
    // depend on both being handled in the same one.
    void Tap(glm::vec2 p, int id = 0) {
        input->PointerDown(id, p);
        input->PointerUp(id, p);
        Frame();
        Frame();
    }

    // The world owns the objects and systems that the pointers below refer to, so none of them may
    // be used after the scene is gone.
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    InputSystem* input = nullptr;
};

// A test on this fixture already has a scene of its own. Tests that loop over cases make a second
// one, f, for each case and have to work on that one.
class UiFixture : public ::testing::Test, public UiScene {};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(UiFixture, CanvasSpansTheLogicalScreenFromTheLowerLeftCorner) {
    ExpectRect(Rt(canvasObject)->CanvasRect(), {0, 0, 1080, 1920}, "canvas");
    EXPECT_EQ(Canvas::referenceSize(), glm::vec2(1080, 1920));
}

TEST_F(UiFixture, AnchorsPivotAndSizePlaceAChildInItsParent) {
    // Parent: 400 x 300 in the middle of the canvas, so its rectangle is (340, 810)-(740, 1110).
    GameObject* panel = Widget("Panel", {540, 960}, {400, 300});
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect expected;
    };
    // Worked example, upper-right corner: the anchor is at (740, 1110), the offset puts the pivot
    // at (730, 1090), and taking off 100 x 50 gives (630, 1040). With stretched anchors sizeDelta
    // is added to the span: 400 - 20 = 380 wide.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {350, 830, 100, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {630, 1040, 100, 50}},
        {"pivot differs from anchor", {0, 1}, {0, 1}, {0.5f, 0.5f}, {50, 50}, {0, 0}, {315, 1085, 50, 50}},
        {"bottom centre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {80, 80}, {0, 5}, {500, 815, 80, 80}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {350, 830, 380, 260}},
        {"stretched, pivot off centre", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {10, 20}, {350, 830, 380, 260}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {340, 1050, 400, 60}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {120, 0}, {0, 0}, {340, 810, 120, 300}},
    };
    for (const Case& c : cases) {
        GameObject* child = world.CreateGameObject<RectTransform>(c.what, panel->transform);
        auto* rt = Rt(child);
        // The anchored position is set after the plain fields because writing an anchor field
        // keeps the object in place and changes its anchored position. Set first, the offset would
        // be lost.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->CanvasRect(), c.expected, c.what);
        EXPECT_NEAR(glm::distance(rt->anchoredPosition(), c.anchored), 0, 1e-3f) << c.what;
        // The world position is the canvas pixel of the pivot.
        glm::vec2 pivotPixel = c.expected.min() + c.pivot * c.expected.size();
        // In the centred case this is (490, 935) + 0.5 * (100, 50) = (540, 960).
        EXPECT_NEAR(glm::distance(glm::vec2(rt->position()), pivotPixel), 0, 1e-3f) << c.what;
    }
}

TEST_F(UiFixture, SettingTheWorldPositionMovesThePivotToThatCanvasPixel) {
    GameObject* panel = Widget("Panel", {300, 400}, {200, 200});
    GameObject* child = Widget("Child", {0, 0}, {40, 20}, panel->transform);
    auto* rt = Rt(child);
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->pivot = {0, 1};
    rt->SetPosition({700, 1500, 0});
    // The pivot is the child's upper-left corner, so the rectangle hangs 20 pixels below y = 1500
    // and starts at 1480. Measured from the anchor, the offset is 700 - 400 and 1500 - 300.
    ExpectRect(rt->CanvasRect(), {700, 1480, 40, 20}, "moved child");
    // Anchored to the panel's lower-right corner (400, 300).
    EXPECT_NEAR(glm::distance(rt->anchoredPosition(), glm::vec2(300, 1200)), 0, 1e-3f);
}

TEST_F(UiFixture, ParentScaleScalesChildrenAboutTheParentPivot) {
    GameObject* panel = Widget("Panel", {540, 960}, {400, 300});
    panel->transform->SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateGameObject<RectTransform>("Child", panel->transform);
    auto* rt = Rt(child);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {100, 50};
    rt->SetAnchoredPosition({10, 10});
    // Twice the size about the centre (540, 960): the left edge is 540 - 400 = 140 and the lower
    // edge 960 - 300 = 660.
    ExpectRect(Rt(panel)->CanvasRect(), {140, 660, 800, 600}, "scaled panel");
    // The parent's scale applies to the offset as well as the size: 140 + 2 * 10 = 160 and 660 + 2
    // * 10 = 680.
    ExpectRect(rt->CanvasRect(), {160, 680, 200, 100}, "child of scaled panel");
    GameObject* grandChild = world.CreateGameObject<RectTransform>("GrandChild", child->transform);
    grandChild->transform->SetLocalScale({0.5f, 0.5f, 1});
    Rt(grandChild)->Stretch();
    // The grandchild fills the child and then shrinks about the shared centre (260, 730), so its
    // left edge is 260 - 50 = 210 and its lower edge 730 - 25 = 705.
    ExpectRect(Rt(grandChild)->CanvasRect(), {210, 705, 100, 50}, "halved grandchild");
}

TEST_F(UiFixture, OffsetsMoveOneEdgeAndKeepTheOther) {
    GameObject* panel = Widget("Panel", {540, 960}, {400, 300});
    GameObject* child = world.CreateGameObject<RectTransform>("Child", panel->transform);
    auto* rt = Rt(child);
    // An off-centre pivot makes the offset setters do real work: when one edge moves, size and
    // anchored position both have to change for the other edge to stay.
    rt->pivot = {0.25f, 0.75f};
    rt->Stretch({10, 20}, {-30, -40});
    ExpectRect(rt->CanvasRect(), {350, 830, 360, 240}, "stretched");
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
    rt->SetOffsetMin({0, 0});
    // The upper-right edge stays at (710, 1070), so the size grows to 710 - 340 = 370 by 1070 -
    // 810 = 260.
    ExpectRect(rt->CanvasRect(), {340, 810, 370, 260}, "lower-left edge moved");
    rt->SetOffsetMax({0, 0});
    ExpectRect(rt->CanvasRect(), {340, 810, 400, 300}, "filling the parent");
    // The anchors still span the whole 400 pixels, so a width of 100 needs a sizeDelta of -300.
    // Writing 100 into sizeDelta would give 500.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->size().x, 100, 1e-3f);
}

TEST_F(UiFixture, ResizingAndReanchoringKeepAnchoredPositions) {
    GameObject* panel = Widget("Panel", {540, 960}, {400, 300});
    GameObject* corner = world.CreateGameObject<RectTransform>("Corner", panel->transform);
    auto* rt = Rt(corner);
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {50, 50};
    rt->SetAnchoredPosition({-10, -10});
    ExpectRect(rt->CanvasRect(), {680, 1050, 50, 50}, "in the corner");
    // The panel widens about its centre, so its right edge goes from 740 to 840 and the corner
    // widget moves by the same 100 pixels.
    Rt(panel)->SetSizeDelta({600, 300});
    ExpectRect(rt->CanvasRect(), {780, 1050, 50, 50}, "follows the widened corner");
    // The setter keeps the anchored position (-10, -10) and moves the object: the new anchor (240,
    // 810) puts the pivot at (230, 800).
    rt->SetAnchors({0, 0});
    ExpectRect(rt->CanvasRect(), {180, 750, 50, 50}, "moved with its anchor");
    // A plain field write keeps the object in place and changes the anchored position instead.
    rt->anchorMin = rt->anchorMax = {1, 1};
    ExpectRect(rt->CanvasRect(), {180, 750, 50, 50}, "field write");
    // The pivot is still at (230, 800) while the anchor is now (840, 1110), which leaves (-610,
    // -310).
    EXPECT_NEAR(glm::distance(rt->anchoredPosition(), glm::vec2(-610, -310)), 0, 1e-3f);
}

TEST_F(UiFixture, ANewAspectKeepsAnchoredWidgetsAtTheirEdges) {
    GameObject* bar = world.CreateGameObject<RectTransform>("TopBar", canvasObject->transform);
    auto* barRt = Rt(bar);
    barRt->anchorMin = {0, 1};
    barRt->anchorMax = {1, 1};
    barRt->pivot = {0.5f, 1};
    barRt->sizeDelta = {0, 100};
    barRt->SetAnchoredPosition({0, 0});
    GameObject* middle = Widget("Middle", {540, 960}, {100, 100});
    GameObject* floor = Widget("Floor", {540, 50}, {100, 100});
    Rt(floor)->anchorMin = Rt(floor)->anchorMax = {0.5f, 0};
    // Placed again after its anchors were moved to the bottom edge, so its centre is 50 pixels
    // above that edge and should stay so on any canvas height.
    Rt(floor)->SetPosition({540, 50, 0});

    Canvas::SetScreenAspect(2.0f);  // 1080 x 2160
    ExpectRect(Rt(canvasObject)->CanvasRect(), {0, 0, 1080, 2160}, "canvas");
    ExpectRect(barRt->CanvasRect(), {0, 2060, 1080, 100}, "top bar");
    // The canvas centre rises from 960 to 1080, and the widget's lower edge goes with it to 1030.
    ExpectRect(Rt(middle)->CanvasRect(), {490, 1030, 100, 100}, "centred");
    ExpectRect(Rt(floor)->CanvasRect(), {490, 0, 100, 100}, "bottom-anchored");
    Canvas::SetScreenAspect(0.0f);  // a minimised window: ignored
    EXPECT_EQ(Canvas::referenceSize(), glm::vec2(1080, 2160));
}

// ---------------------------------------------------------------------------------------------
// Hit-testing

TEST_F(UiFixture, TheTopmostUsableGraphicIsHit) {
    struct Case {
        const char* what;
        // Receives the scene of its own case, so that a change can add objects to the world that
        // is then tested.
        std::function<void(UiScene&, GameObject* a, GameObject* b)> change;
        const char* expected;  // "" = nothing
    };
    const Case cases[] = {
        {"later sibling draws on top", [](UiScene&, GameObject*, GameObject*) {}, "B"},
        {"moved to the back", [](UiScene&, GameObject*, GameObject* b) { b->transform->SetAsFirstSibling(); },
         "A"},
        {"not a raycast target",
         [](UiScene&, GameObject*, GameObject* b) { b->GetComponent<Image>()->raycastTarget = false; }, "A"},
        {"inactive", [](UiScene&, GameObject*, GameObject* b) { b->SetActive(false); }, "A"},
        {"graphic disabled",
         [](UiScene&, GameObject*, GameObject* b) { b->GetComponent<Image>()->SetEnabled(false); }, "A"},
        {"parent inactive",
         [](UiScene& f, GameObject*, GameObject* b) {
             // The box itself is deactivated and not B, which shows that a hit depends on the
             // whole chain of parents being active.
             GameObject* box = f.world.CreateGameObject<RectTransform>("Box", f.canvasObject->transform);
             b->transform->SetParent(box->transform);
             box->SetActive(false);
         },
         "A"},
        {"canvas group lets rays through",
         [](UiScene&, GameObject*, GameObject* b) { b->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "A"},
        {"higher canvas wins over hierarchy order",
         [](UiScene& f, GameObject* a, GameObject*) {
             f.canvas->sortingOrder = 0;
             GameObject* popup = f.world.CreateGameObject<RectTransform>("PopupCanvas");
             // The popup canvas is put first in the hierarchy on purpose: by hierarchy order alone
             // A would now lie under B, so its win can come only from the sorting order.
             popup->transform->SetAsFirstSibling();
             popup->AddComponent<Canvas>()->sortingOrder = 5;
             a->transform->SetParent(popup->transform);
         },
         "A"},
        {"lower canvas loses",
         [](UiScene& f, GameObject* a, GameObject*) {
             GameObject* back = f.world.CreateGameObject<RectTransform>("BackCanvas");
             // The mirror case: this canvas comes later in the hierarchy, which would put A on
             // top, and the lower order has to outweigh that.
             back->AddComponent<Canvas>()->sortingOrder = -1;
             a->transform->SetParent(back->transform);
         },
         "B"},
        {"both ignored",
         [](UiScene&, GameObject* a, GameObject* b) { a->SetActive(false), b->SetActive(false); }, ""},
    };
    for (const Case& c : cases) {
        UiScene f;
        // A covers 400 to 600 and B 450 to 650 on both axes, so the probe at (560, 560) is inside
        // both and (10, 10) is inside neither.
        GameObject* a = f.Widget("A", {500, 500}, {200, 200});
        GameObject* b = f.Widget("B", {550, 550}, {200, 200});
        c.change(f, a, b);
        auto& events = f.world.GetSystem<EventSystem>();
        GameObject* hit = events.RaycastTop({560, 560});
        // RaycastTop gives null when nothing is hit, which is turned into an empty string to
        // compare with the table.
        EXPECT_EQ(hit ? hit->name : std::string(), c.expected) << c.what;
        EXPECT_EQ(events.RaycastTop({10, 10}), nullptr) << c.what;
    }
}

TEST_F(UiFixture, RaycastAllListsEveryHitTopmostFirst) {
    Widget("Back", {540, 960}, {1080, 1920});
    Widget("Middle", {540, 960}, {300, 300});
    Widget("Front", {540, 960}, {100, 100});
    auto hits = world.GetSystem<EventSystem>().RaycastAll({500, 950});
    std::vector<std::string> names;
    for (GameObject* g : hits) names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Middle", "Back"}));
    // Edges count as inside.
    EXPECT_EQ(world.GetSystem<EventSystem>().RaycastTop({590, 1010})->name, "Front");
}

// ---------------------------------------------------------------------------------------------
// Pointer events

// Writes every pointer callback it gets into a shared list.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    // The log belongs to the test and has to outlive the component. Several recorders share one,
    // which is what records the order of events between different objects.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
    void OnDrop(PointerEventData& d) override { Note("Drop", d); }
    void OnPointerEnter(PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("Exit", d); }
    // A copy of the latest event's data, so that a test can look at it after the dispatch that
    // delivered it has ended.
    PointerEventData last;

  private:
    void Note(const char* what, PointerEventData& d) {
        log_->push_back(gameObject->name + ":" + what);
        last = d;
    }
    std::vector<std::string>* log_;
};

// Notes, in Update, what the game would see of the pointer this frame.
class FrameProbe : public Component {
  public:
    explicit FrameProbe(std::vector<std::string>* log) : log_(log) {}
    void Update() override {
        // Writes to the same log as the recorders, so its place in the list shows whether the UI
        // events came before or after this Update.
        if (Input::GetMouseButtonDown(0)) log_->push_back("Update sees press");
    }

  private:
    std::vector<std::string>* log_;
};

TEST_F(UiFixture, DragFromACardToADropZoneDeliversTheWholeSequenceInOrder) {
    std::vector<std::string> log;
    // The card's picture is a child without handlers: its events go up to the card.
    GameObject* card = Widget("Card", {300, 500}, {200, 200}, nullptr, false);
    // The card has no graphic of its own, so a ray can hit only this child.
    Widget("Face", {300, 500}, {200, 200}, card->transform);
    auto* cardRecorder = card->AddComponent<Recorder>(&log);
    GameObject* zone = Widget("Zone", {800, 500}, {200, 200});
    zone->AddComponent<Recorder>(&log);
    world.CreateGameObject("Probe")->AddComponent<FrameProbe>(&log);

    // A pointer id other than 0, and still the probe sees its press as mouse button 0.
    const int finger = 3;
    input->PointerDown(finger, {300, 500});
    Frame();
    // Handled in the early phase, before the game's Update of the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Card:Enter", "Card:Down", "Update sees press"}));
    input->PointerMove(finger, {305, 500});  // under the drag threshold
    Frame();
    // The total travel is now 30 pixels, enough to begin the drag. BeginDrag and the first Drag
    // arrive in the same frame.
    input->PointerMove(finger, {330, 500});
    Frame();
    EXPECT_EQ(cardRecorder->last.pressPosition, glm::vec2(300, 500));
    // The delta is measured from the last position, 330 - 305 = 25, and not from the press, which
    // would give 30.
    EXPECT_EQ(cardRecorder->last.delta, glm::vec2(25, 0));
    EXPECT_TRUE(cardRecorder->last.dragging);
    EXPECT_EQ(cardRecorder->last.pointerDrag, card);
    // The pointer leaves the card and enters the zone before the drag event of the same frame,
    // while the drag itself stays with the card.
    input->PointerMove(finger, {800, 500});
    Frame();
    // The order on release is up, drop on the target, end of drag, and last the exit from the
    // zone, as a lifted finger no longer hovers over anything.
    input->PointerUp(finger, {800, 500});
    Frame();
    // Released away from the card: a drop on the zone, no click.
    const std::vector<std::string> expected{"Card:Enter", "Card:Down", "Update sees press", "Card:BeginDrag",
                                            "Card:Drag",  "Card:Exit", "Zone:Enter",        "Card:Drag",
                                            "Card:Up",    "Zone:Drop", "Card:EndDrag",      "Zone:Exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(UiFixture, APressReleasedInPlaceClicksWithoutDragging) {
    std::vector<std::string> log;
    GameObject* card = Widget("Card", {300, 500}, {200, 200});
    card->AddComponent<Recorder>(&log);
    input->PointerDown(0, {300, 500});
    // The move is (6, 4), about 7.2 pixels long, which has to stay below the drag threshold for
    // the click to survive.
    input->PointerMove(0, {306, 504});
    input->PointerUp(0, {306, 504});
    Frame();
    Frame();
    // The mouse keeps hovering after the release, so no exit.
    EXPECT_EQ(log, (std::vector<std::string>{"Card:Enter", "Card:Down", "Card:Up", "Card:Click"}));
}

TEST_F(UiFixture, ADragTakenByAParentReleasesTheButtonUnderIt) {
    std::vector<std::string> log;
    GameObject* list = Widget("List", {540, 500}, {600, 600});
    list->AddComponent<Recorder>(&log);
    GameObject* item = Widget("Item", {540, 500}, {200, 200}, list->transform);
    // The button takes the press, which is why the list's log has no Down. The drag goes to the
    // list above it.
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input->PointerDown(1, {540, 500});
    Frame();
    input->PointerMove(1, {540, 560});
    Frame();
    // Once the list has begun its drag the button must let go of its press, although the pointer
    // is still inside it at y = 560.
    EXPECT_FALSE(button->isPressed());
    // Returning to the starting point does not bring the press back: the release is over the
    // button, and it still must not click.
    input->PointerMove(1, {540, 500});
    input->PointerUp(1, {540, 500});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 0);
    // Released over the list itself: it gets the drop of its own drag.
    EXPECT_EQ(log, (std::vector<std::string>{"List:Enter", "List:BeginDrag", "List:Drag", "List:Drag",
                                             "List:Drop", "List:EndDrag", "List:Exit"}));
}

TEST_F(UiFixture, EventTriggerCallsItsBoundCallbacks) {
    GameObject* stick = Widget("Stick", {540, 300}, {400, 400});
    auto* trigger = stick->AddComponent<EventTrigger>();
    std::vector<glm::vec2> drags;
    int ends = 0;
    trigger->Add(EventTriggerType::Drag, [&](PointerEventData& d) { drags.push_back(d.position); });
    trigger->Add(EventTriggerType::EndDrag, [&](PointerEventData&) { ++ends; });
    // Only event types with a bound callback count as handled, which keeps a trigger from claiming
    // events it does nothing with.
    EXPECT_TRUE(trigger->Handles(EventTriggerType::Drag));
    EXPECT_FALSE(trigger->Handles(EventTriggerType::PointerDown));
    input->PointerDown(2, {540, 300});
    Frame();
    input->PointerMove(2, {600, 300});
    Frame();
    // The stick ends at x = 540 + 200 = 740, so the pointer is 160 pixels outside it.
    input->PointerMove(2, {900, 300});  // outside the area: the drag goes on
    Frame();
    input->PointerUp(2, {900, 300});
    Frame();
    EXPECT_EQ(drags, (std::vector<glm::vec2>{{600, 300}, {900, 300}}));
    EXPECT_EQ(ends, 1);
}

TEST_F(UiFixture, AHandlerDestroyingItsObjectEndsThePressSafely) {
    GameObject* card = Widget("Card", {300, 500}, {200, 200});
    auto* trigger = card->AddComponent<EventTrigger>();
    // The card is destroyed from inside its own event, while the dispatch that called it is still
    // running. The card pointer must not be used after the frame that follows.
    trigger->Add(EventTriggerType::PointerDown, [&](PointerEventData&) { Destroy(card); });
    int ups = 0;
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { ++ups; });
    input->PointerDown(0, {300, 500});
    Frame();
    // The pointer goes on moving and is released with its target gone. The release has to be
    // dropped, as the count of ups shows.
    input->PointerMove(0, {400, 500});
    input->PointerUp(0, {400, 500});
    Frame();
    Frame();
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(world.GetSystem<EventSystem>().RaycastTop({300, 500}), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Widgets

TEST_F(UiFixture, AButtonClicksOnlyWhenReleasedOverItWhileInteractable) {
    struct Case {
        const char* what;
        glm::vec2 release;
        // Runs while the button is held; an empty function means that nothing changes before the
        // release.
        std::function<void(Button*, GameObject*)> beforeRelease;
        int clicks;
    };
    // The first two points are the centres of the two buttons. The third is over the panel, which
    // has no image, so a ray finds nothing there.
    const glm::vec2 on{300, 500}, beside{700, 500}, nowhere{300, 1500};
    const Case cases[] = {
        {"released over it", on, nullptr, 1},
        {"released over another button", beside, nullptr, 0},
        {"released over nothing", nowhere, nullptr, 0},
        {"not interactable", on, [](Button* b, GameObject*) { b->interactable = false; }, 0},
        {"group not interactable", on,
         [](Button*, GameObject* panel) { panel->AddComponent<CanvasGroup>()->interactable = false; }, 0},
        {"deactivated while held", on, [](Button* b, GameObject*) { b->gameObject->SetActive(false); }, 0},
        {"covered while held", on,
         [](Button* b, GameObject*) {
             // Added under the same parent after both buttons, the cover is drawn above them and
             // takes the ray at the release point.
             auto* cover = b->world().CreateGameObject<RectTransform>("Cover", b->transform->parent());
             static_cast<RectTransform*>(cover->transform)->SetPosition({300, 500, 0});
             cover->AddComponent<Image>();
         },
         0},
    };
    for (const Case& c : cases) {
        UiScene f;
        GameObject* panel = f.Widget("Panel", {540, 960}, {1080, 1920}, nullptr, false);
        GameObject* go = f.Widget("OkButton", on, {200, 200}, panel->transform);
        GameObject* other = f.Widget("OtherButton", beside, {200, 200}, panel->transform);
        auto* button = go->AddComponent<Button>();
        other->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        f.input->PointerDown(4, on);
        // The press gets a frame of its own, so the button is really held when the case's change
        // is made.
        f.Frame();
        if (c.beforeRelease) c.beforeRelease(button, panel);
        f.input->PointerMove(4, c.release);
        f.input->PointerUp(4, c.release);
        f.Frame();
        f.Frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(UiFixture, AButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    GameObject* go = Widget("OkButton", {300, 500}, {200, 200});
    auto* image = go->GetComponent<Image>();
    // The image keeps two colours: this one, set by the game, and the tint, which the button
    // writes. The drawn colour is their product.
    image->color = {1, 0, 0, 1};
    auto* button = go->AddComponent<Button>();
    input->PointerDown(1, {300, 500});
    Frame();
    // The tint equals the pressed colour after a single frame, so the test leaves no room for a
    // gradual fade.
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));  // the game's colour is left alone
    input->PointerUp(1, {300, 500});
    Frame();
    EXPECT_EQ(image->tint, button->colors.normalColor);
    // interactable is a plain field, so the button takes on the disabled state and tint in the
    // next frame and not at the write.
    button->interactable = false;
    Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    EXPECT_EQ(image->drawColor(), glm::vec4(1, 0, 0, 1) * button->colors.disabledColor);
}

TEST_F(UiFixture, TogglesOfAGroupKeepExactlyOneOn) {
    GameObject* groupObject = Widget("Slots", {540, 960}, {1080, 400}, nullptr, false);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        GameObject* slot =
            Widget("grids" + std::to_string(i), {200.0f + 300 * i, 960}, {200, 200}, groupObject->transform);
        auto* toggle = slot->AddComponent<Toggle>();
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    // The slots are centred at x = 200, 500 and 800. None is on at first; a group without
    // allowSwitchOff accepts that until the first tap.
    Tap({200, 960});
    Tap({800, 960});
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[2]->isOn);
    // When the choice moves, the old toggle reports off before the new one reports on. Listeners
    // may see a moment with none on, but not two.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    Tap({800, 960});  // the only one on stays on
    EXPECT_TRUE(toggles[2]->isOn);
    // From here a tap on the lit toggle turns it off, so the group can be left with none on.
    group->allowSwitchOff = true;
    Tap({800, 960});
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});
}

TEST_F(UiFixture, ASliderClampsItsValueAndFollowsTheDraggedHandle) {
    GameObject* go = Widget("volumeSlider", {540, 960}, {400, 40});
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = world.CreateGameObject<RectTransform>("HandleArea", go->transform);
    Rt(area)->Stretch();
    GameObject* handle = Widget("Handle", {540, 960}, {40, 40}, area->transform);
    // The handle's parent area is stretched over the slider, so the handle travels along the whole
    // track, from x = 340 to 740.
    slider->handleRect = Rt(handle);
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->SetValue(12);
    EXPECT_EQ(slider->value, 10);
    slider->SetValue(-3);
    EXPECT_EQ(slider->value, 0);
    // The listener gets the clamped values, 10 for 12 and 0 for -3, and one call for each change.
    EXPECT_EQ(values, (std::vector<float>{10, 0}));
    // The handle sits on the value: at 0 it is on the left end of the track.
    EXPECT_NEAR(handle->transform->position().x, 340, 1e-3f);

    input->PointerDown(0, {540, 960});
    Frame();
    // A press on the track sets the value without any drag: (540 - 340) / 400 of the range 0 to 10
    // is 5.
    EXPECT_NEAR(slider->value, 5, 1e-4f);
    // y = 990 is above the slider, whose upper edge is at 980. The drag goes on, and x alone
    // decides the value: 300 / 400 * 10 = 7.5.
    input->PointerMove(0, {640, 990});
    Frame();
    EXPECT_NEAR(slider->value, 7.5f, 1e-4f);
    // Far beyond the right end, the value stops at the maximum instead of following the pointer.
    input->PointerMove(0, {2000, 990});
    Frame();
    EXPECT_EQ(slider->value, 10);
    input->PointerUp(0, {2000, 990});
    Frame();
    EXPECT_NEAR(handle->transform->position().x, 740, 1e-3f);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value, 3);
}

TEST_F(UiFixture, GridLayoutPlacesActiveChildrenInCells) {
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        TextAnchor alignment;
        // In the order of the active children, in canvas pixels. The inactive child has no entry.
        std::vector<glm::vec2> centres;  // of the five active children
    };
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    // Grid rect (340, 810)-(740, 1110); cells 100 x 100, spacing 10, padding 5 on the left and top.
    const Case cases[] = {
        {"three columns",
         C::FixedColumnCount,
         3,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         {{395, 1055}, {505, 1055}, {615, 1055}, {395, 945}, {505, 945}}},
        {"flexible fits three columns",
         C::Flexible,
         0,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         {{395, 1055}, {505, 1055}, {615, 1055}, {395, 945}, {505, 945}}},
        {"two rows",
         C::FixedRowCount,
         2,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         {{395, 1055}, {505, 1055}, {615, 1055}, {395, 945}, {505, 945}}},
        {"from the upper right",
         C::FixedColumnCount,
         3,
         K::UpperRight,
         TextAnchor::UpperLeft,
         {{615, 1055}, {505, 1055}, {395, 1055}, {615, 945}, {505, 945}}},
        {"two columns centred",
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         TextAnchor::MiddleCenter,
         {{487.5f, 1067.5f}, {597.5f, 1067.5f}, {487.5f, 957.5f}, {597.5f, 957.5f}, {487.5f, 847.5f}}},
    };
    for (const Case& c : cases) {
        UiScene f;
        GameObject* gridObject = f.Widget("gridFather", {540, 960}, {400, 300}, nullptr, false);
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        // The first and third members are the left and top padding. They put the first cell's
        // centre at 340 + 5 + 50 = 395 and 1110 - 5 - 50 = 1055. The flexible grid has 395 pixels
        // left: three cells need 320 and four need 430, so it takes three columns.
        grid->padding = {5, 0, 5, 0};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        // Centred, two columns and three rows form a block of 210 x 320. The spare width, 395 -
        // 210 = 185, is split to 92.5 a side; the height is 25 too large for the 295 available, so
        // the block sticks out by 12.5 above and below.
        grid->childAlignment = c.alignment;
        std::vector<GameObject*> children;
        for (int i = 0; i < 6; ++i) {
            // The size of 10 x 10 differs from the cell size on purpose: the size check below
            // passes only if the grid has resized the child.
            GameObject* cell = f.Widget("cell" + std::to_string(i), {0, 0}, {10, 10}, gridObject->transform);
            if (i == 2)
                cell->SetActive(false);  // skipped: the rest close up
            else
                children.push_back(cell);
        }
        f.Frame();
        for (size_t i = 0; i < children.size(); ++i) {
            Rect r = Rt(children[i])->CanvasRect();
            EXPECT_NEAR(glm::distance(r.center(), c.centres[i]), 0, 1e-3f) << c.what << " child " << i;
            EXPECT_EQ(r.size(), glm::vec2(100, 100)) << c.what;
        }
    }
}

// A grid lays out again in the frame after any change its cells depend on, wherever it was
// made: the result is the full layout's, never a stale one.
TEST_F(UiFixture, AGridFollowsEveryChangeItsCellsDependOn) {
    struct Case {
        const char* what;
        std::function<void(UiScene&, GameObject* panel, GameObject* grid, std::vector<GameObject*>& cells)>
            change;
    };
    // Several cases work by making room for a fourth cell in each column. With anchorMax.y at 0.65
    // the panel is (0.65 - 0.4) * 1920 = 480 tall, and on a canvas 2400 tall it is 0.2 * 2400 =
    // 480 too.
    const Case cases[] = {
        {"the parent resized",
         [](UiScene&, GameObject* panel, GameObject*, auto&) { Rt(panel)->sizeDelta.y = 100; }},
        {"an anchor of the parent written",
         [](UiScene&, GameObject* panel, GameObject*, auto&) { Rt(panel)->anchorMax.y = 0.65f; }},
        {"an anchor of the grid written",
         [](UiScene&, GameObject*, GameObject* grid, auto&) {
             // The anchors now span 1.25 times the panel's height, 480 pixels, so a column holds
             // four cells. The panel itself does not change.
             Rt(grid)->anchorMin = {0, -0.25f};
         }},
        {"the canvas made taller by a window resize",
         [](UiScene&, GameObject*, GameObject*, auto&) { Canvas::SetScreenAspect(20.0f / 9.0f); }},
        {"a child activated",
         [](UiScene&, GameObject*, GameObject*, auto& cells) { cells[7]->SetActive(true); }},
        {"a child deactivated",
         [](UiScene&, GameObject*, GameObject*, auto& cells) { cells[1]->SetActive(false); }},
        {"a child moved to the front",
         [](UiScene&, GameObject*, GameObject*, auto& cells) { cells[4]->transform->SetAsFirstSibling(); }},
        {"a child added",
         [](UiScene& f, GameObject*, GameObject* grid, auto& cells) {
             // The new cell joins the vector too, so it is compared like the others. The centres
             // are collected after the change, which keeps the three lists equally long.
             cells.push_back(f.Widget("late", {0, 0}, {10, 10}, grid->transform));
         }},
        {"a child's pivot written",
         [](UiScene&, GameObject*, GameObject*, auto& cells) {
             // The cell's size and slot stay the same, but its rectangle has to be placed again
             // about the new pivot.
             Rt(cells[0])->pivot = {0, 0};
         }},
        {"the cell size written", [](UiScene&, GameObject*, GameObject* grid,
                                     auto&) { grid->GetComponent<GridLayoutGroup>()->cellSize.y = 90; }},
        {"the start corner written",
         [](UiScene&, GameObject*, GameObject* grid, auto&) {
             grid->GetComponent<GridLayoutGroup>()->startCorner = GridLayoutGroup::Corner::LowerRight;
         }},
        {"a child moved out of its cell",
         [](UiScene&, GameObject*, GameObject*, auto& cells) {
             // This disturbs the layout's result and none of its inputs, so a grid that watched
             // only its own settings would leave the cell out of place.
             Rt(cells[2])->SetAnchoredPosition({500, 500});
         }},
    };
    for (const Case& c : cases) {
        UiScene f;
        // A panel a fifth of the canvas tall (384 at 1920); the grid fills it and stacks
        // columns of as many 100-pixel cells as fit its height: three.
        GameObject* panel = f.Widget("panel", {540, 960}, {600, 0}, nullptr, false);
        // The height comes from the anchors, (0.6 - 0.4) * 1920 = 384, plus a sizeDelta of 0, so
        // it follows the canvas.
        Rt(panel)->SetAnchors({0.5f, 0.4f}, {0.5f, 0.6f});
        GameObject* gridObject = f.world.CreateGameObject<RectTransform>("grid", panel->transform);
        Rt(gridObject)->Stretch();
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->startAxis = GridLayoutGroup::Axis::Vertical;
        std::vector<GameObject*> cells;
        for (int i = 0; i < 8; ++i)
            cells.push_back(f.Widget("cell" + std::to_string(i), {0, 0}, {10, 10}, gridObject->transform));
        // One cell starts inactive, so that activating it is a change the grid has to react to.
        cells[7]->SetActive(false);
        f.Frame();
        // A second frame leaves the grid settled, so a layout in the checked frame has to come
        // from the change under test.
        f.Frame();
        auto centres = [&] {
            std::vector<glm::vec2> out;
            for (GameObject* cell : cells) out.push_back(Rt(cell)->CanvasRect().center());
            return out;
        };
        // The grid spans x from 240 to 840 with its top at 1152. Three cells fill the first
        // column, so the fourth is centred at 240 + 150 = 390 and 1152 - 50 = 1102.
        ASSERT_NEAR(glm::distance(centres()[3], glm::vec2(390, 1102)), 0, 1e-3f) << "second column, top";

        c.change(f, panel, gridObject, cells);
        // Taken before any frame runs: where the cells stand when the change is made but not yet
        // laid out.
        const auto unlaid = centres();
        f.Frame();
        const auto after = centres();
        // Calling the layout directly gives the reference that the frame's own result is measured
        // against.
        grid->SetLayout();
        const auto full = centres();
        // Guards the case itself: if the change left the cells where a full layout puts them, a
        // grid that did nothing would pass as well.
        EXPECT_NE(unlaid, full) << c.what << ": the change needs a layout";
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_NEAR(glm::distance(after[i], full[i]), 0, 1e-3f) << c.what << ": cell " << i;
    }
}

// The canvas a widget belongs to is kept between frames; every way the chain can change
// reaches it.
TEST_F(UiFixture, AWidgetFindsItsCanvasAfterEveryChangeOfItsChain) {
    GameObject* otherRoot = world.CreateGameObject<RectTransform>("Popups");
    auto* popups = otherRoot->AddComponent<Canvas>();
    popups->sortingOrder = 5;
    GameObject* panel = Widget("panel", {540, 960}, {400, 300}, nullptr, false);
    GameObject* button = Widget("button", {540, 960}, {100, 50}, panel->transform);
    auto* image = button->GetComponent<Image>();
    // Asking first makes sure that a canvas has been looked up already, so every later step has to
    // replace a known answer and not just find one.
    EXPECT_EQ(image->canvas(), canvas);
    EXPECT_EQ(Rt(button)->canvas(), canvas);

    panel->transform->SetParent(otherRoot->transform);
    EXPECT_EQ(image->canvas(), popups) << "reparented";
    EXPECT_EQ(canvas->effectiveSortingOrder(), 0);
    EXPECT_EQ(Rt(button)->canvas()->effectiveSortingOrder(), 5);

    // The canvas goes on the panel, between the button and the popup root, so the nearest one up
    // the chain changes without any object being moved.
    auto* inner = panel->AddComponent<Canvas>();
    EXPECT_EQ(image->canvas(), inner) << "a canvas added above";
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), popups);
    EXPECT_EQ(inner->effectiveSortingOrder(), 5) << "a nested canvas draws with its root";
    EXPECT_EQ(Rt(panel)->size(), glm::vec2(400, 300)) << "a nested canvas keeps its own size";

    // Without a parent canvas the nested one becomes a root, and its rectangle switches from the
    // panel's own size to the full screen.
    panel->transform->SetParent(nullptr);
    EXPECT_TRUE(inner->isRootCanvas()) << "taken out of its root";
    EXPECT_EQ(Rt(panel)->size(), Canvas::referenceSize()) << "a root canvas spans the screen";
    EXPECT_EQ(Rt(button)->parentRect().size(), Canvas::referenceSize());

    panel->transform->SetParent(otherRoot->transform);
    // Only the component is destroyed; the panel stays. The lookup has to pass over it at once,
    // before the flush takes it away.
    world.Destroy(inner);
    EXPECT_EQ(image->canvas(), popups) << "a canvas marked for destruction no longer counts";
    // The panel gets its own size back, so spanning the screen as a root did not overwrite it.
    EXPECT_EQ(Rt(panel)->size(), glm::vec2(400, 300));
    Frame();
    EXPECT_EQ(image->canvas(), popups) << "after the flush";
    EXPECT_EQ(Rt(button)->canvas()->effectiveSortingOrder(), 5);
}

// A camera's picture shown by a widget is rendered at the pixels the widget covers, never
// larger than the widget asks, and keeps the widget's shape.
TEST_F(UiFixture, ATextureWidgetSizesItsPictureToTheScreenPixelsItCovers) {
    struct Case {
        const char* what;
        glm::vec2 widget;
        float pixelScale;
        int largest;
        glm::ivec2 expected;
    };
    // Worked example, the wide widget: 400 x 200 at scale 2 is 800 x 400 pixels. The cap of 768
    // shrinks both sides by 0.96, to 768 x 384. For fractions, 333 * 0.5 = 166.5 becomes 167.
    const Case cases[] = {
        {"a half-size window", {1000, 1000}, 0.5f, 768, {500, 500}},
        {"a full-size window, capped", {1000, 1000}, 1.0f, 768, {768, 768}},
        {"a wide widget keeps its shape when capped", {400, 200}, 2.0f, 768, {768, 384}},
        {"fractions round up", {333, 100}, 0.5f, 768, {167, 50}},
        {"left alone when not asked", {1000, 1000}, 0.5f, 0, {256, 256}},
    };
    for (const Case& c : cases) {
        UiScene f;
        Canvas::SetPixelScale(c.pixelScale);
        auto* raw = f.Widget("picture", {540, 960}, c.widget, nullptr, false)->AddComponent<RawImage>();
        // The starting size matches none of the fitted sizes, so those cases pass only if the
        // picture was resized. In the last case, with a limit of 0, it has to survive.
        raw->texture = RenderTexture::Create(256, 256);
        raw->fitTextureToScreen = c.largest;
        f.Frame();
        EXPECT_EQ(glm::ivec2(raw->texture->width, raw->texture->height), c.expected) << c.what;
    }
    // The pixel scale is static, and the scene's destructor restores only the aspect, so it is put
    // back here for later tests.
    Canvas::SetPixelScale(1.0f);
}

// ---------------------------------------------------------------------------------------------
// Text and events

TEST(TextTest, ColourSpansBecomeRuns) {
    // 128 is hexadecimal 80, so the base equals #808080. The last case relies on this: a span in
    // the base colour has to merge with the plain text after it into one run.
    const glm::vec4 base{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    const glm::vec4 cyan{0x8B / 255.0f, 0xE9 / 255.0f, 0xF5 / 255.0f, 1};
    const glm::vec4 white{1, 1, 1, 1};
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    // In the nested case a closing tag returns to the colour around it, so d is white again and
    // not the base. A tag that cannot be read stays in the text as it was typed.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"", {}},
        {"<color=#8BE9F5>等级:</color> <color=#FFFFFF>3</color>",
         {{"等级:", cyan}, {" ", base}, {"3", white}}},
        {"a<color=#FFFFFF>b<color=#8BE9F5>c</color>d</color>e",
         {{"a", base}, {"b", white}, {"c", cyan}, {"d", white}, {"e", base}}},
        {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},  // bad colour kept as text
        {"x</color>", {{"x</color>", base}}},                                // nothing to close
        {"<color=#FFFFFF>open", {{"open", white}}},                          // never closed
        {"<color=#FFFFFF", {{"<color=#FFFFFF", base}}},
        {"<color=#808080>same</color> colour", {{"same colour", base}}},
    };
    for (const Case& c : cases) {
        auto runs = ParseColorRuns(c.text, base);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            // One step of a colour channel is 1 / 255, about 0.0039, so the tolerance still
            // catches a channel that is off by one.
            EXPECT_NEAR(glm::distance(runs[i].color, c.runs[i].color), 0, 1e-3f) << c.text << " run " << i;
        }
    }
    EXPECT_EQ(StripColorTags("<color=#47FF00>已解锁</color>"), "已解锁");
}

TEST(TextTest, Utf8DecodesToCodePointsAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a等级"), (std::u32string{U'a', U'等', U'级'}));
    // Four bytes make a single code point beyond the 16-bit range, which a 32-bit string holds in
    // one element.
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(1, U'\U0001F600'));
    // The literal is split because b is a hexadecimal digit: written together, the escape would
    // take it in as part of the number.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // Each byte of the unfinished sequence gives its own replacement character, so two bytes give
    // two.
    EXPECT_EQ(DecodeUtf8("\xE7\xAD"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
}

TEST(EventTest, ListenersMayChangeTheListWhileItIsInvoked) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference, and filled in
    // afterwards. The listener reads it only when the event is invoked.
    ListenerId second = 0;
    event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.RemoveListener(second);
        event.AddListener([&](int) { calls.push_back("late"); });
    });
    second = event.AddListener([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    // The second listener, removed during the call, is skipped in that same call, and the one
    // added during it has to wait for a later one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    event.RemoveAllListeners();
    // The late listener is gone as well, so invoking the empty event adds nothing to the one
    // recorded call.
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
