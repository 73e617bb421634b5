// The settings panel's layout: two language options with their marks, and the music and
// sound-effect switches whose marks show while they are off.
#include "content/screens/SetPanelLayout.h"

#include "content/screens/MenuPanels.h"
#include "content/ui/OnClick.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/BackKeyTarget.h"
#include "game/ui/SetPanel.h"

namespace content::screens {

using namespace content::ui;

// Builds the settings tree and gives a SetPanel the marks it shows or hides. Controls pass a
// handle and a member function to OnClick, so a tap goes to the panel and the layout keeps no
// settings itself. SettingSwitchRow makes one row and returns its cover, which the caller must
// store in the mark field that fits the operation it passed. The tree starts with Chinese ticked,
// English not, and both switches showing on.
engine::GameObject* SettingSwitchRow(engine::Transform* window, const char* icon, const char* title,
                                     const char* buttonName, const char* markName, float y,
                                     engine::Ref<SetPanel> panel, void (SetPanel::*operation)()) {
    // The icon's name is also the prefix of the object names: "music" gives "musicIcon" and
    // "musicText". Rows in one window need different icons to keep those names apart.
    MakeImage(window, std::string(icon) + "Icon", icon, Place{{-270, y}, {100, 100}});
    Label(window, std::string(icon) + "Text", title, Place{{-80, y}, {260, 90}}, 48, Palette::Ink,
          engine::TextAnchor::MiddleLeft);
    engine::Button* toggle = OnClick(
        MakeButton(window, buttonName, "", Place{{220, y}, {200, 92}}, "toggle_on"), panel, operation);
    // The cover is as large as the toggle, 200 by 92, so showing it hides the "on" picture
    // completely. It takes no raycasts, because it lies over the button and would otherwise stand
    // in the way of taps.
    engine::Image* off = MakeImage(toggle->transform, markName, "toggle_off", Place{{0, 0}, {200, 92}});
    off->raycastTarget = false;
    off->gameObject->SetActive(false);
    return off->gameObject;
}

engine::GameObject* BuildSetPanel(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "setPanel", 20);
    auto* panel = root->AddComponent<SetPanel>();
    auto ref = engine::Ref<SetPanel>(panel);
    engine::GameObject* window = ModalWindow(root->transform, {900, 1000}, "设置");
    engine::Transform* w = window->transform;
    engine::Button* close = CloseButton(w, "CloseButton");
    // The helper above only makes the button; the panel's own method of the same name is what a
    // tap runs, and what back reaches through the next line.
    OnClick(close, ref, &SetPanel::CloseButton);
    BackKeyTarget::PressOnBack(root, close);

    MakeImage(w, "languageIcon", "language", Place{{-270, 250}, {100, 100}});
    Label(w, "languageText", "语言", Place{{-80, 250}, {260, 90}}, 48, Palette::Ink,
          engine::TextAnchor::MiddleLeft);
    // Each language is named in itself, so a player can always find their own.
    engine::Button* cn =
        OnClick(MakeButton(w, "CNButtonClick", "", Place{{-150, 125}, {280, 116}}, "button_blue"), ref,
                &SetPanel::CNButtonClick);
    Label(cn->transform, "CNButtonClickText", "中文", Place{{20, 4}, {200, 110}}, 48, Palette::White,
          engine::TextAnchor::MiddleCenter, false);
    engine::Image* cnMark = MakeImage(cn->transform, "cnDuiHao", "check", Place{{-95, 4}, {72, 72}});
    cnMark->raycastTarget = false;
    panel->cnDuiHao = cnMark->gameObject;
    engine::Button* en =
        OnClick(MakeButton(w, "EngButtonClick", "", Place{{150, 125}, {280, 116}}, "button_blue"), ref,
                &SetPanel::EngButtonClick);
    Label(en->transform, "EngButtonClickText", "English", Place{{20, 4}, {220, 110}}, 44, Palette::White,
          engine::TextAnchor::MiddleCenter, false);
    engine::Image* enMark = MakeImage(en->transform, "engDuiHao", "check", Place{{-100, 4}, {72, 72}});
    enMark->raycastTarget = false;
    // The Chinese mark is left active and this one is hidden, so exactly one language is ticked
    // before the panel sets them.
    enMark->gameObject->SetActive(false);
    panel->engDuiHao = enMark->gameObject;

    // The two rows sit 140 apart, at -25 and -165. Mark field, button name and operation must
    // belong to the same setting, or a tap would change one setting while the cover shows the
    // other.
    panel->musicDuiHao = SettingSwitchRow(w, "music", "音乐", "MusicButtonClick", "musicDuiHao", -25, ref,
                                          &SetPanel::MusicButtonClick);
    panel->seDuiHao = SettingSwitchRow(w, "sound", "音效", "SEButtonClick", "seDuiHao", -165, ref,
                                       &SetPanel::SEButtonClick);
    engine::Button* report =
        OnClick(MakeButton(w, "BugReportButtonClick", "", Place{{0, -290}, {420, 100}}, "button_blue"), ref,
                &SetPanel::BugReportButtonClick);
    Label(report->transform, "BugReportButtonClickText", "问题报告", Place{{0, 4}, {400, 96}}, 44,
          Palette::White);
    return root;
}

}  // namespace content::screens
