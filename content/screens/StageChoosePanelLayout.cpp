// The stage chooser's layout: one chapter map per ten stages (the last may hold fewer) with a
// winding path of stage nodes, page arrows, and the confirmation dialog.
#include "content/screens/StageChoosePanelLayout.h"

#include <fmt/format.h>

#include <memory>

#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/GameDate.h"
#include "game/ui/StageChoosePanel.h"

namespace content::screens {

using namespace content::ui;

namespace {

// Chapter maps when the stage table is not loaded yet; otherwise one per ten of its stages.
constexpr int kDefaultChapters = 6;
constexpr float kMapHeight = 1280;

// Stage k of a chapter: a path that winds up the map, stage 1 at the bottom.
glm::vec2 StageSpot(int k) {
    static constexpr glm::vec2 kSpots[10] = {{-250, -520}, {120, -470}, {300, -300}, {-40, -220}, {-320, -90},
                                             {0, 20},      {320, 120},  {60, 250},   {-280, 330}, {40, 480}};
    return kSpots[k];
}

void BuildStage(StageChoosePanel* panel, engine::Transform* map, const char* column, int j,
                int indexInChapter, int stageNumber) {
    engine::Transform* node =
        Node(map, column + std::to_string(j), Place{StageSpot(indexInChapter), {170, 170}})->transform;
    // The stage to play next glows, with a marker above it.
    engine::GameObject* current =
        MakeImage(node, "currentMark", "glow", Place{{0, 0}, {260, 260}}, glm::vec4(1, 0.9f, 0.35f, 0.95f))
            ->gameObject;
    MakeImage(current->transform, "currentArrow", "arrow_right", Place{{0, 140}, {70, 70}})
        ->transform->SetLocalEulerAngles({0, 0, -90});
    current->SetActive(false);
    MakeImage(node, "ring", "button_round", Place{{0, 0}, {170, 170}}, Palette::White);
    MakeImage(node, "samllImage", "stagePic_normal", Place{{0, 0}, {140, 140}});
    engine::Image* hit = MakeImage(node, "bigbg", "", Place{{0, 0}, {170, 170}}, glm::vec4(1, 1, 1, 0));
    auto* button = hit->gameObject->AddComponent<engine::Button>();
    button->onClick.AddListener(
        [ref = engine::Ref<StageChoosePanel>(panel), at = engine::Ref<engine::Transform>(node)] {
            if (StageChoosePanel* p = ref.get()) p->BeginChallenge(at.get());
        });
    // Over the button, so a locked stage's cover takes the tap; under the number, which
    // stays readable on a locked stage and lets taps through.
    engine::Image* mask = MakeImage(node, "mask", "button_round", Place{{0, 0}, {170, 170}},
                                    glm::vec4(0.1f, 0.1f, 0.15f, 0.7f));
    MakeImage(mask->transform, "lock", "lock", Place{{0, 6}, {80, 80}})->raycastTarget = false;
    engine::Image* badge =
        MakeImage(node, "levelBadge", "mask_circle", Place{{0, -70}, {80, 80}}, Palette::Orange);
    badge->raycastTarget = false;
    Label(node, "levelText", std::to_string(stageNumber), Place{{0, -68}, {80, 80}}, 38, Palette::White,
          engine::TextAnchor::MiddleCenter, false)
        ->raycastTarget = false;
    engine::Image* replay = MakeImage(node, "restar", "star", Place{{60, 60}, {70, 70}});
    replay->raycastTarget = false;
    replay->gameObject->SetActive(false);
}

// A chapter's map with its stages, which alternate the two columns: smallStage0,
// smallStagefan0, smallStage1, ... A short last chapter has fewer.
void BuildChapter(StageChoosePanel* panel, engine::Transform* area, int chapter, int stages) {
    engine::GameObject* map =
        Node(area, fmt::format("bigStages{}", chapter), Place{{0, 0}, {1000, kMapHeight}});
    MakeImage(map->transform, "bigStageImage", fmt::format("chapter{}", chapter + 1),
              Place{{0, 0}, {1000, kMapHeight}});
    for (int k = 0; k < stages; ++k)
        BuildStage(panel, map->transform, k % 2 == 0 ? "smallStage" : "smallStagefan", k / 2, k,
                   chapter * Stages::stagesPerChapter + k + 1);
    panel->bigStages.emplace_back(map);
}

void BuildDialog(StageChoosePanel* panel, engine::Transform* root) {
    engine::GameObject* dialog = Fill(root, "beginChallegePanel");
    engine::GameObject* window = ModalWindow(dialog->transform, {880, 620}, "开始挑战");
    // The question shrinks to fit inside the window with a margin (the English one is long).
    panel->challegePanelText = Label(window->transform, "challegePanelText", "", Place{{0, 40}, {740, 200}},
                                     48, Palette::Ink, engine::TextAnchor::MiddleCenter, false);
    panel->challegePanelText->bestFit = true;
    panel->challegePanelText->resizeTextMinSize = 28;
    panel->challegePanelText->resizeTextMaxSize = 48;
    auto ref = engine::Ref<StageChoosePanel>(panel);
    MakeButton(window->transform, "CancleChallenge", "取消", Place{{-200, 90}, {330, 130}, {0.5f, 0}},
               "button_grey")
        ->onClick.AddListener([ref] {
            if (StageChoosePanel* p = ref.get()) p->CancleChallenge();
        });
    MakeButton(window->transform, "SureBeginChallenge", "确定", Place{{200, 90}, {330, 130}, {0.5f, 0}},
               "button_green")
        ->onClick.AddListener([ref] {
            if (StageChoosePanel* p = ref.get()) p->SureBeginChallenge();
        });
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("move", 0.25f, false);
    auto* anim = dialog->AddComponent<engine::Animator>();
    anim->controller = controller;
    panel->challengePanelAnim = anim;
    panel->beginChallegePanel = dialog;
    dialog->SetActive(false);
}

}  // namespace

engine::GameObject* BuildStageChoosePanel(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "StageChoosePanel", 10);
    auto* panel = root->AddComponent<StageChoosePanel>();
    Fill(root->transform, "background")->AddComponent<engine::Image>()->color = {0.30f, 0.55f, 0.32f, 1};
    engine::GameObject* area = Node(root->transform, "mapArea", Place{{0, 40}, {1000, kMapHeight}});
    const Stages& stages = GameDate::Instance().stages;
    if (stages.ChapterCount() > 0)
        for (int chapter = 0; chapter < stages.ChapterCount(); ++chapter)
            BuildChapter(panel, area->transform, chapter, stages.StagesInChapter(chapter));
    else
        for (int chapter = 0; chapter < kDefaultChapters; ++chapter)
            BuildChapter(panel, area->transform, chapter, Stages::stagesPerChapter);

    auto ref = engine::Ref<StageChoosePanel>(panel);
    engine::Button* prev =
        MakeButton(root->transform, "PrevChapter", "", Place{{-380, -650}, {130, 130}}, "arrow_left");
    prev->onClick.AddListener([ref] {
        if (StageChoosePanel* p = ref.get()) p->PrevChapter();
    });
    engine::Button* next =
        MakeButton(root->transform, "NextChapter", "", Place{{380, -650}, {130, 130}}, "arrow_right");
    next->onClick.AddListener([ref] {
        if (StageChoosePanel* p = ref.get()) p->NextChapter();
    });
    for (engine::Button* arrow : {prev, next}) arrow->colors.disabledColor = {0.45f, 0.45f, 0.45f, 0.35f};
    panel->prevChapterButton = prev;
    panel->nextChapterButton = next;
    MakeImage(root->transform, "chapterBadge", "ribbon", Place{{0, -650}, {420, 110}});
    panel->chapterText = Label(root->transform, "chapterText", "1 / 1", Place{{0, -646}, {400, 100}}, 48,
                               Palette::White, engine::TextAnchor::MiddleCenter, false);
    BuildDialog(panel, root->transform);
    return root;
}

}  // namespace content::screens
