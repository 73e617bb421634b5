// The settings panel's switches.
#include "game/ui/SetPanel.h"

#include "game/core/AudioManager.h"
#include "game/core/MessageNames.h"
#include "game/core/cmessage_center.h"
#include "game/data/GameDate.h"
#include "game/services/BugReport.h"
#include "game/ui/MenuHelpers.h"

void SetPanel::Start() {
    const Date& date = GameDate::Instance().date;
    ShowLanguageMarks(date.language);
    ShowOffMark(musicDuiHao.get(), date.music);
    ShowOffMark(seDuiHao.get(), date.se);
}

void SetPanel::ShowLanguageMarks(int language) {
    // Any other value leaves the marks as they were laid out.
    if (language != 1 && language != 2) return;
    if (engine::GameObject* mark = cnDuiHao.get()) mark->SetActive(language == 1);
    if (engine::GameObject* mark = engDuiHao.get()) mark->SetActive(language == 2);
}

void SetPanel::ShowOffMark(engine::GameObject* mark, int setting) {
    if (!mark || (setting != 0 && setting != 1)) return;
    mark->SetActive(setting == 0);
}

void SetPanel::CNButtonClick() {
    ChooseLanguage(1);
}

void SetPanel::EngButtonClick() {
    ChooseLanguage(2);
}

void SetPanel::ChooseLanguage(int language) {
    AudioManager::ClickSound();
    GameDate& data = GameDate::Instance();
    data.date.language = language;
    data.SaveInfor();
    ShowLanguageMarks(language);
    // Posted even when the language stays: widgets simply translate again.
    FrameWork::cmessage_center::Post(FrameWork::msg::ChangeLanguage);
}

void SetPanel::MusicButtonClick() {
    AudioManager::ClickSound();
    GameDate& data = GameDate::Instance();
    AudioManager* audio = AudioManager::Instance.get();
    if (data.date.music == 1) {
        data.date.music = 0;
        if (audio) audio->StopAllLoops();  // in a battle the gun loops go quiet too
    } else if (data.date.music == 0) {
        data.date.music = 1;
        if (audio && startsMenuMusic) audio->PlayBgMusic();
    }
    data.SaveInfor();
    ShowOffMark(musicDuiHao.get(), data.date.music);
}

void SetPanel::SEButtonClick() {
    // The click follows the old setting: turning effects off still clicks, turning them on does not.
    AudioManager::ClickSound();
    GameDate& data = GameDate::Instance();
    data.date.se = data.date.se == 1 ? 0 : 1;
    data.SaveInfor();
    ShowOffMark(seDuiHao.get(), data.date.se);
}

void SetPanel::CloseButton() {
    AudioManager::ClickSound();
    gameObject->SetActive(false);
}

void SetPanel::BugReportButtonClick() {
    AudioManager::ClickSound();
    BugReport::Request();
}
