// Keeps an authored text widget in the player's language: translated whenever it is shown
// and again on "ChangeLanguage".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class UIText : public engine::Component, public FrameWork::IMessage {
  public:
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "UIText"; }

  private:
    FrameWork::BusConnection bus_;
    void Translate();
};
