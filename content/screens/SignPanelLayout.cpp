// The sign-in calendar's layout: seven day cards (the seventh a wide grand prize), a normal and
// a double claim button.
#include "content/screens/SignPanelLayout.h"

#include <fmt/format.h>

#include "content/screens/MenuPanels.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/BackKeyTarget.h"
#include "game/ui/SignPanel.h"

namespace content::screens {

using namespace content::ui;

namespace {

// Builds the seven day cards and the two claim buttons, and hands a SignPanel the covers and
// buttons it switches. BuildDay runs once per day in rising order, so the panel's masks can be
// indexed by day, counted from 0. The icons and amounts are display text only; changing them here
// changes what a card says and not what is granted. A plain claim goes to ButtonClick(1), the
// doubled one to AdButton.
struct DayCard {
    const char* icon;
    const char* amount;
};
// What each day shows; the seventh shows its two prizes side by side.
constexpr DayCard kCards[] = {{"coin", "x100"},   {"grenade", "x10"}, {"coin", "x1000"},
                              {"grenade", "x10"}, {"coin", "x3000"},  {"coin", "x4000"}};

// The day counts from 0, while the card's name and title count from 1. Day 2 gives "day3" with the
// title "第3天" and the amount "x1000", but its cover is "masks2", matching its index in the panel's
// list.
void BuildDay(SignPanel* panel, engine::Transform* parent, int day, const Place& place) {
    engine::Transform* card = MakeImage(parent, fmt::format("day{}", day + 1), "day_card", place)->transform;
    Label(card, "dayText", fmt::format("第{}天", day + 1), Place{{0, -34}, {place.size.x, 60}, {0.5f, 1}}, 34,
          Palette::PanelEdge);
    // kCards holds six entries, so day 6 must take the other branch; indexing with it would read
    // past the end.
    if (day < 6) {
        MakeImage(card, "rewardIcon", kCards[day].icon, Place{{0, 6}, {120, 120}});
        Label(card, "rewardText", kCards[day].amount, Place{{0, 40}, {place.size.x, 56}, {0.5f, 0}}, 38,
              Palette::Ink, engine::TextAnchor::MiddleCenter, false);
    } else {
        MakeImage(card, "glow", "glow", Place{{0, 6}, {300, 300}}, glm::vec4(1, 0.9f, 0.4f, 0.8f));
        MakeImage(card, "rewardIcon", "coin", Place{{-120, 6}, {130, 130}});
        MakeImage(card, "rewardIcon2", "grenade", Place{{120, 6}, {120, 120}});
        Label(card, "rewardText", "x10000  +  x20", Place{{0, 40}, {place.size.x, 56}, {0.5f, 0}}, 38,
              Palette::Ink, engine::TextAnchor::MiddleCenter, false);
    }
    // Made last and as large as the card, so it lies over the icon and amount. At alpha 0.85 they
    // still show faintly beneath it.
    engine::Image* mask = MakeImage(card, fmt::format("masks{}", day), "day_card_done",
                                    Place{{0, 0}, place.size}, glm::vec4(1, 1, 1, 0.85f));
    MakeImage(mask->transform, "check", "check", Place{{0, 0}, {110, 110}});
    mask->gameObject->SetActive(false);
    // Appending keeps index and day equal only while the calls run from 0 to 6 without a gap.
    panel->masks.emplace_back(mask->gameObject);
}

}  // namespace

engine::GameObject* BuildSignPanel(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = PanelRoot(world, parent, "signPanel", 20);
    auto* panel = root->AddComponent<SignPanel>();
    BackKeyTarget::HideOnBack(root);  // put away unclaimed; it is offered again later
    engine::GameObject* window = ModalWindow(root->transform, {1000, 1040}, "签到");
    engine::Transform* w = window->transform;
    const glm::vec2 cell{210, 270};
    // Columns are 230 apart for cards 210 wide: x runs -345, -115, 115, 345. The rows, at 220 and
    // -75, are 295 apart for a height of 270, which leaves 25 between them.
    for (int day = 0; day < 4; ++day) BuildDay(panel, w, day, Place{{-345 + day * 230.0f, 220}, cell});
    for (int day = 4; day < 6; ++day) BuildDay(panel, w, day, Place{{-345 + (day - 4) * 230.0f, -75}, cell});
    // The last card fills the third and fourth columns of the lower row: centred on 230 and 440
    // wide, it spans 10 to 450, the same as the two cards above it together.
    BuildDay(panel, w, 6, Place{{230, -75}, {440, 270}});

    auto ref = engine::Ref<SignPanel>(panel);
    engine::Button* common =
        MakeButton(w, "commonButton", "领取", Place{{-220, 130}, {380, 130}, {0.5f, 0}}, "button_yellow");
    common->onClick.AddListener([ref] {
        if (SignPanel* p = ref.get()) p->ButtonClick(1);
    });
    // The panel gets the buttons' objects rather than the Button components, so it can switch each
    // one as a whole, with its labels and icon.
    panel->commonButton = common->gameObject;
    engine::Button* twice =
        MakeButton(w, "doubleButton", "", Place{{220, 130}, {380, 130}, {0.5f, 0}}, "button_green");
    MakeImage(twice->transform, "videoIcon", "video", Place{{-120, 4}, {80, 80}});
    Label(twice->transform, "doubleButtonText", "领取", Place{{10, 4}, {160, 110}}, 44, Palette::White);
    Label(twice->transform, "timesText", "x2", Place{{120, 4}, {90, 110}}, 48, Palette::Gold,
          engine::TextAnchor::MiddleCenter, false);
    // This goes through AdButton instead of calling ButtonClick with another number, so the
    // doubled claim is left to the panel to carry out.
    twice->onClick.AddListener([ref] {
        if (SignPanel* p = ref.get()) p->AdButton();
    });
    panel->doubleButton = twice->gameObject;
    return root;
}

}  // namespace content::screens
