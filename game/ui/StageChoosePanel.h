// The stage chooser: every stage on chapter maps of ten, cleared ones with a replay mark, the
// current one open, later ones under a lock. Tapping an open stage asks for confirmation
// (and already makes it the stage to play); confirming opens its battle through the loading
// scene. One chapter map shows at a time; the arrows turn the pages.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Stages.h"

// The parts of one stage node on a chapter map.
struct SmallStage {
    engine::Ref<engine::Image> samllImage;
    engine::Ref<engine::Button> bigbg;
    engine::Ref<engine::GameObject> restar;       // replay mark of a cleared stage
    engine::Ref<engine::GameObject> mask;         // lock cover
    engine::Ref<engine::GameObject> currentMark;  // the stage to play next
};

class StageChoosePanel : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> bigStages;  // one chapter map per chapter
    std::vector<engine::Ref<engine::Transform>> smallStageTrans;
    std::vector<SmallStage> smallStages;
    Stages stages;
    engine::Ref<engine::GameObject> beginChallegePanel;
    engine::Ref<engine::Animator> challengePanelAnim;
    engine::Ref<engine::Text> challegePanelText;
    engine::Ref<engine::Text> chapterText;          // "3 / 6" under the map
    engine::Ref<engine::Button> prevChapterButton;  // greyed out on the first chapter
    engine::Ref<engine::Button> nextChapterButton;  // and on the last
    int shownChapter = 0;

    // Builds the map's marks from the stage table and the save record (once per panel).
    void InforLoad();
    void BeginChallenge(engine::Transform* smallStageTran);
    void SureBeginChallenge();
    void CancleChallenge();
    void ShowChapter(int chapter);
    void PrevChapter() { ShowChapter(shownChapter - 1); }
    void NextChapter() { ShowChapter(shownChapter + 1); }

    void OnEnable() override;
    void Start() override;
    std::string TypeName() const override { return "StageChoosePanel"; }

  private:
    int ChapterCount() const { return static_cast<int>(bigStages.size()); }
};
