// Settings: the language switch re-translates shown widgets, music and sound effects switch at
// once, and all three persist in the save record.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/SoundManager.h"
#include "game/ui/SetPanel.h"
#include "tests/game/MenuFixture.h"

namespace {

// Opens the settings panel in the menu scene, taps its buttons by name and checks three places
// that must agree: the tick marks on screen, the record written to the store, and the audio
// sources or labels outside the panel. The panel takes its state from the player's data when it
// opens, so tests that need other settings change them before OpenSettings. Sounding looks at the
// real audio sources, which shows that a switch acted on sound and not just on the saved value.
class SettingsPanelTest : public MenuFixture {
  protected:
    SetPanel* OpenSettings() {
        engine::GameObject* root = Open("UI/setPanel");
        return root ? root->GetComponent<SetPanel>() : nullptr;
    }
    // The stored record, not the copy in memory.
    Date Stored() const {
        // When the stored text gives no record, a default Date is returned, so the comparison in
        // the test fails instead of the access.
        return Date::FromJson(store->GetString(KeepString::keepStr)).value.value_or(Date{});
    }
    // Counts sources on the sound manager's object that hold this clip and are playing, so a clip
    // started twice shows as 2. Without a manager the count is 0.
    int Sounding(FrameWork::SoundClip clip) const {
        int n = 0;
        if (auto* sounds = FrameWork::SoundManager::existingInstance())
            for (auto* p : sounds->gameObject->GetComponents<engine::AudioSource>())
                n += p->clip == SoundBank::Get(clip) && p->isPlaying();
        return n;
    }
};

TEST_F(SettingsPanelTest, MarksFollowTheSavedSettings) {
    struct Case {
        int language, music, se;
        bool cn, eng, musicOff, seOff;
    };
    // The language marks show the chosen language, but the music and effects marks are inverted:
    // they appear when the setting is 0.
    for (const Case& c : std::vector<Case>{{1, 1, 1, true, false, false, false},
                                           {2, 0, 1, false, true, true, false},
                                           {2, 1, 0, false, true, false, true}}) {
        date().language = c.language;
        date().music = c.music;
        date().se = c.se;
        SetPanel* panel = OpenSettings();
        EXPECT_EQ(ActiveNamed("cnDuiHao"), c.cn) << c.language;
        EXPECT_EQ(ActiveNamed("engDuiHao"), c.eng) << c.language;
        EXPECT_EQ(ActiveNamed("musicDuiHao"), c.musicOff) << c.music;
        EXPECT_EQ(ActiveNamed("seDuiHao"), c.seOff) << c.se;
        // Marks are looked up by name, so the old panel has to be gone before the next one opens.
        world->DestroyImmediate(panel->gameObject);
    }
}

TEST_F(SettingsPanelTest, SwitchingLanguageReTranslatesShownWidgetsAndPersists) {
    // This label sits on the canvas outside the panel and exists before the switch, so its change
    // shows that the language reaches widgets already on screen.
    engine::Text* label = content::ui::Label(canvas->transform, "statusText", "可获取", content::ui::Place{});
    OpenSettings();
    Tap("EngButtonClick");
    EXPECT_EQ(label->text, "Get");
    EXPECT_EQ(TextOf("titleText"), "Settings");
    EXPECT_TRUE(ActiveNamed("engDuiHao"));
    EXPECT_FALSE(ActiveNamed("cnDuiHao"));
    EXPECT_EQ(Stored().language, 2);
    Tap("CNButtonClick");
    EXPECT_EQ(label->text, "可获取");
    EXPECT_EQ(Stored().language, 1);
    // The chosen language again still saves and tells the widgets.
    Tap("CNButtonClick");
    EXPECT_EQ(recorder.Count("ChangeLanguage"), 3);
}

TEST_F(SettingsPanelTest, MusicStopsAndStartsAtOnce) {
    AudioManager::Instance->PlayBgMusic();
    OpenSettings();
    ASSERT_EQ(Sounding(FrameWork::SoundClip::BgDrums), 1);
    Tap("MusicButtonClick");
    EXPECT_EQ(Sounding(FrameWork::SoundClip::BgDrums), 0);
    EXPECT_EQ(Stored().music, 0);
    EXPECT_TRUE(ActiveNamed("musicDuiHao"));
    Tap("MusicButtonClick");
    // Exactly one again: switching back on must not stack a second music source on the first.
    EXPECT_EQ(Sounding(FrameWork::SoundClip::BgDrums), 1);
    EXPECT_EQ(Stored().music, 1);
    EXPECT_FALSE(ActiveNamed("musicDuiHao"));
}

TEST_F(SettingsPanelTest, TheClickFollowsTheOldEffectsSetting) {
    OpenSettings();
    Tap("SEButtonClick");  // turning effects off: this tap still clicks
    EXPECT_EQ(Sounding(FrameWork::SoundClip::Click), 1);
    EXPECT_EQ(Stored().se, 0);
    EXPECT_TRUE(ActiveNamed("seDuiHao"));
    // 90 frames are 1.5 s; a click still sounding would be counted in the silent check below.
    Frames(90);            // the click ends
    Tap("SEButtonClick");  // turning them on: silent
    EXPECT_EQ(Sounding(FrameWork::SoundClip::Click), 0);
    EXPECT_EQ(Stored().se, 1);
    EXPECT_FALSE(ActiveNamed("seDuiHao"));
}

TEST_F(SettingsPanelTest, CloseOnlyHidesThePanel) {
    SetPanel* panel = OpenSettings();
    Tap("CloseButton");
    EXPECT_FALSE(panel->gameObject->activeSelf());
    // The same object is shown again without another Open, so closing must leave its children
    // intact.
    panel->gameObject->SetActive(true);
    Frames(1);
    EXPECT_TRUE(ActiveNamed("CNButtonClick"));
}

}  // namespace
