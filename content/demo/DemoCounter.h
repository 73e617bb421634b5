// Counts the demo button's clicks (and Space presses), continuing from the stored count.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace content::demo {

class DemoCounter : public engine::Component {
  public:
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Button> demoButton;
    long long clicks = 0;

    void Awake() override;
    // Space counts too, so scripts and players can try the keyboard.
    void Update() override;
    void OnDemoButton();
    std::string TypeName() const override { return "DemoCounter"; }

  private:
    void Show();
};

}  // namespace content::demo
