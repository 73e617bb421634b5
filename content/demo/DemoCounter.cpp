// The demo's click counter.
#include "content/demo/DemoCounter.h"

#include "content/demo/DemoScene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace content::demo {

// Loads the stored count, shows it, and sends both the button and Space through one handler that
// increments, stores and redraws; without a settings store the count starts from the field's value
// and lives only as long as the component.
void DemoCounter::Awake() {
    if (auto* store = world().services().settings) clicks = store->GetInt(kClicksKey);
    Show();
    if (auto* button = demoButton.get()) button->onClick.AddListener([this] { OnDemoButton(); });
}

void DemoCounter::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Space)) OnDemoButton();
}

void DemoCounter::OnDemoButton() {
    ++clicks;
    if (auto* store = world().services().settings) store->SetInt(kClicksKey, clicks);
    Show();
}

void DemoCounter::Show() {
    if (auto* text = counterText.get()) text->text = CounterLabel(clicks);
}

}  // namespace content::demo
