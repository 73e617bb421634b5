// The back key closes what is drawn on top: a higher canvas first, then the later sibling; a
// tutorial prompt on top holds the key; hidden panels do not count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BackKeyTarget.h"
#include "tests/game/GameFixture.h"

namespace {

// Builds small canvas hierarchies, presses the back key through BackKeyTarget::CloseTopmost, and
// checks both the returned Outcome and which panels ran their callback. The panels append their
// names to one shared list, so its order is the order of closing. The callback only records and
// does not hide its panel, so a test that wants to reach the next panel down has to deactivate the
// top one itself.
class BackKeyTest : public GameFixture {
  protected:
    engine::GameObject* Canvas(const std::string& name, int order) {
        auto* g = world->CreateGameObject<engine::RectTransform>(name);
        g->AddComponent<engine::Canvas>()->sortingOrder = order;
        return g;
    }
    engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, bool closes = true) {
        auto* g = world->CreateGameObject<engine::RectTransform>(name, parent->transform);
        auto* target = g->AddComponent<BackKeyTarget>();
        // Without a callback the target still counts as the topmost one; that is what makes
        // CloseTopmost answer Held instead of going on to the panel below.
        if (closes) target->onBack = [this, name] { closed.push_back(name); };
        return g;
    }
    std::vector<std::string> closed;
};

TEST_F(BackKeyTest, ClosesTheTopmostPanelOnly) {
    engine::GameObject* menu = Canvas("menu", 0);
    engine::GameObject* overlay = Canvas("overlay", 500);
    Panel(menu, "settings");
    engine::GameObject* dialog = Panel(overlay, "dialog");
    Panel(menu, "later sibling");  // later in the hierarchy, but on the lower canvas
    EXPECT_EQ(BackKeyTarget::CloseTopmost(*world), BackKeyTarget::Outcome::Closed);
    dialog->SetActive(false);
    EXPECT_EQ(BackKeyTarget::CloseTopmost(*world), BackKeyTarget::Outcome::Closed);
    EXPECT_EQ(closed, (std::vector<std::string>{"dialog", "later sibling"}));
}

TEST_F(BackKeyTest, ATutorialPromptOnTopHoldsTheKeyAndNothingOpenIsSaid) {
    engine::GameObject* menu = Canvas("menu", 0);
    // A canvas alone is no target, so the outcome differs from Held, where a target exists but has
    // no callback.
    EXPECT_EQ(BackKeyTarget::CloseTopmost(*world), BackKeyTarget::Outcome::NothingOpen);
    Panel(menu, "settings");
    engine::GameObject* prompt = Panel(menu, "prompt", false);
    EXPECT_EQ(BackKeyTarget::CloseTopmost(*world), BackKeyTarget::Outcome::Held);
    EXPECT_TRUE(closed.empty());
    prompt->SetActive(false);
    EXPECT_EQ(BackKeyTarget::CloseTopmost(*world), BackKeyTarget::Outcome::Closed);
    EXPECT_EQ(closed, std::vector<std::string>{"settings"});
}

}  // namespace
