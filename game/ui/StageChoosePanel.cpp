// The stage chooser's map and its confirmation.
#include "game/ui/StageChoosePanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "game/core/AudioManager.h"
#include "game/core/SceneNames.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "game/ui/MenuHelpers.h"

namespace {
// Builds the stage map from the stage table and the player's progress, then takes a chosen stage
// through a confirmation dialog into loading. InforLoad gathers the stage nodes in play order, so
// a node's position in smallStageTrans is its stage index, and it finishes by opening the chapter
// the player has reached. BeginChallenge turns a tapped node back into that index and saves it as
// nowLv. SureBeginChallenge reads nowLv again to pick the map, so the saved value carries the
// choice between the two steps.
constexpr float kDialogPopSeconds = 0.25f;
}  // namespace

void StageChoosePanel::OnEnable() {
    menu::ReportUi("mapChoose");
}

// The map is built here and not in OnEnable, so showing the panel again sends a new report without
// rebuilding it.
void StageChoosePanel::Start() {
    InforLoad();
}

void StageChoosePanel::InforLoad() {
    stages = GameDate::Instance().stages;
    // Both lists are emptied first, since a second load would otherwise append every node again
    // and shift the stage indexes.
    smallStageTrans.clear();
    smallStages.clear();
    for (size_t i = 0; i < bigStages.size(); ++i) {
        engine::GameObject* chapter = bigStages[i].get();
        if (!chapter) continue;
        // The chapter's picture comes from its first stage, at index chapter * stagesPerChapter.
        if (const Stage* first = stages.StageAt(static_cast<int>(i) * Stages::stagesPerChapter))
            if (engine::Transform* picture = chapter->transform->Find("bigStageImage"))
                if (auto* image = picture->gameObject->GetComponent<engine::Image>())
                    image->sprite = first->chapterId;
        // Stage order alternates the two columns: smallStage0, smallStagefan0, smallStage1, ...
        for (int j = 0; j < Stages::stagesPerChapter / 2; ++j)
            for (const char* column : {"smallStage", "smallStagefan"})
                if (engine::Transform* node = chapter->transform->Find(column + std::to_string(j)))
                    smallStageTrans.emplace_back(node);
    }
    // maxLv is the index of the furthest open stage. With maxLv 5, stages 0 to 4 show the replay
    // sign, stage 5 carries the current mark, 0 to 5 lose their lock cover and 6 onwards keep it.
    const int maxLv = GameDate::Instance().date.maxLv;
    for (size_t k = 0; k < smallStageTrans.size(); ++k) {
        engine::Transform* node = smallStageTrans[k].get();
        SmallStage parts;
        // Gives null for a missing node or child, so that part stays empty and the checks below
        // skip it.
        auto child = [node](const char* name) -> engine::GameObject* {
            engine::Transform* found = node ? node->Find(name) : nullptr;
            return found ? found->gameObject : nullptr;
        };
        if (engine::GameObject* image = child("samllImage"))
            parts.samllImage = image->GetComponent<engine::Image>();
        if (engine::GameObject* button = child("bigbg")) parts.bigbg = button->GetComponent<engine::Button>();
        parts.restar = child("restar");
        parts.mask = child("mask");
        parts.currentMark = child("currentMark");
        const int index = static_cast<int>(k);
        const Stage* stage = stages.StageAt(index);
        if (stage && parts.samllImage) parts.samllImage->sprite = stage->stagePic;
        // A map laid out for more stages than the table holds shows none it cannot start.
        if (!stage && node) node->gameObject->SetActive(false);
        if (engine::GameObject* replay = parts.restar.get()) replay->SetActive(index < maxLv);
        // Later stages keep the lock cover the map was laid out with.
        if (index <= maxLv)
            if (engine::GameObject* lock = parts.mask.get()) lock->SetActive(false);
        if (engine::GameObject* mark = parts.currentMark.get()) mark->SetActive(index == maxLv);
        smallStages.push_back(parts);
    }
    // Progress beyond the last chapter opens the last one. The inner max keeps the upper bound at
    // 0 when there are no chapters, because std::clamp needs bounds in order.
    ShowChapter(std::clamp(maxLv / Stages::stagesPerChapter, 0, std::max(ChapterCount() - 1, 0)));
}

// Shows one chapter and hides the others. A chapter number outside the range is pulled to the
// nearest end, and with no chapters it returns before std::clamp would get an upper bound of -1.
void StageChoosePanel::ShowChapter(int chapter) {
    if (ChapterCount() == 0) return;
    shownChapter = std::clamp(chapter, 0, ChapterCount() - 1);
    for (int i = 0; i < ChapterCount(); ++i)
        if (engine::GameObject* map = bigStages[static_cast<size_t>(i)].get())
            map->SetActive(i == shownChapter);
    // Pages are counted from 1 for the player, so chapter 0 of 3 reads "1 / 3".
    if (engine::Text* text = chapterText.get())
        text->text = fmt::format("{} / {}", shownChapter + 1, ChapterCount());
    // An arrow with no page behind it shows that it leads nowhere.
    if (engine::Button* prev = prevChapterButton.get()) prev->SetInteractable(shownChapter > 0);
    if (engine::Button* next = nextChapterButton.get())
        next->SetInteractable(shownChapter < ChapterCount() - 1);
}

// Finds the stage by comparing node pointers with the list InforLoad built. A node that is not in
// the list counts as stage 0.
void StageChoosePanel::BeginChallenge(engine::Transform* smallStageTran) {
    const auto found =
        std::find_if(smallStageTrans.begin(), smallStageTrans.end(),
                     [smallStageTran](const auto& node) { return node.get() == smallStageTran; });
    const int k = found == smallStageTrans.end() ? 0 : static_cast<int>(found - smallStageTrans.begin());
    GameDate& data = GameDate::Instance();
    // Language 1 is Chinese; any other value gets the English text. The index is raised by one, so
    // stage 0 is shown as 1.
    if (engine::Text* text = challegePanelText.get())
        text->text = data.date.language == 1 ? fmt::format("你确定开始挑战第{}关吗？", k + 1)
                                             : fmt::format("You Decide Challenge Stage{}?", k + 1);
    // The stage is chosen now; cancelling keeps it.
    data.date.nowLv = k;
    data.SaveInfor();
    if (engine::GameObject* dialog = beginChallegePanel.get()) {
        dialog->SetActive(true);
        if (engine::Animator* anim = challengePanelAnim.get()) anim->Play("move", 0, 0);
        // The scale is put back to 0.6 at each opening, so the pop to full size plays again even
        // when the dialog was left at 1.
        dialog->transform->SetLocalScale(glm::vec3(0.6f));
        engine::Tweens::Scale(dialog->transform, 1.0f, kDialogPopSeconds, engine::Ease::OutBack);
    }
    AudioManager::ClickSound();
}

void StageChoosePanel::SureBeginChallenge() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->StopBgMusci();
    const Stage& stage = stages.ClampedStage(GameDate::Instance().date.nowLv);
    // The stage's map name is stored before the scene change, because the scene loaded next is
    // beginLoading and not the map itself.
    Sys::Instance().sceneName = stage.stageMap;
    engine::SceneManager::LoadScene(FrameWork::scene::beginLoading.index);
    AudioManager::ClickSound();
}

// Only the dialog is hidden; the map and the shown chapter stay as they are.
void StageChoosePanel::CancleChallenge() {
    if (engine::GameObject* dialog = beginChallegePanel.get()) dialog->SetActive(false);
    AudioManager::ClickSound();
}
