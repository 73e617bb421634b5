// A text widget that follows the language switch.
#include "game/core/UIText.h"

#include "engine/core/GameObject.h"
#include "game/core/MessageNames.h"
#include "game/core/StrUtil.h"
#include "game/core/cmessage_center.h"

// Swaps the words of the text widget found in Awake for their StrUtil::GetText result, on enable
// and on ChangeLanguage; without a widget it does nothing.
void UIText::Awake() {
    text = gameObject->GetComponent<engine::Text>();
}

void UIText::OnEnable() {
    Translate();
}

void UIText::Start() {
    bus_ = FrameWork::BusConnection(this);
}

void UIText::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::ChangeLanguage) Translate();
}

// The result overwrites the lookup's own input, so the next call starts from already translated
// words, not the authored ones.
void UIText::Translate() {
    if (engine::Text* widget = text.get()) widget->text = StrUtil::GetText(widget->text);
}
