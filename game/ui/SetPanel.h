// The settings: interface language (Chinese or English), background music and sound effects,
// all kept in the save record and applied at once. A language switch tells every translated
// widget through "ChangeLanguage".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class SetPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> cnDuiHao;     // mark on the Chinese option
    engine::Ref<engine::GameObject> engDuiHao;    // mark on the English option
    engine::Ref<engine::GameObject> musicDuiHao;  // shown while the music is off
    engine::Ref<engine::GameObject> seDuiHao;     // shown while the sound effects are off
    // The menu's settings start the menu's music when it is switched on; the battle's pause
    // panel, which shows the same switches, has no music to start.
    bool startsMenuMusic = true;

    void CNButtonClick();
    void EngButtonClick();
    void MusicButtonClick();
    void SEButtonClick();
    void CloseButton();
    // Writes a bug report of the last two minutes and shows where it went.
    void BugReportButtonClick();

    void Start() override;
    std::string TypeName() const override { return "SetPanel"; }

  private:
    void ChooseLanguage(int language);
    void ShowLanguageMarks(int language);
    static void ShowOffMark(engine::GameObject* mark, int setting);
};
