// Interactive widgets: selectable states, button clicks, toggles and their groups, sliders.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Selectable

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableFor(gameObject);
}

// Retints at once, so the new look does not wait for the next LateUpdate.
void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyTransition();
}

// The order of the checks is the priority: Disabled hides a press, and a press hides a hover. The
// flags survive while disabled, so a widget switched back on mid-hold shows Pressed again.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    switch (currentState()) {
        case State::Normal:
            g->tint = colors.normalColor;
            break;
        case State::Highlighted:
            g->tint = colors.highlightedColor;
            break;
        case State::Pressed:
            g->tint = colors.pressedColor;
            break;
        case State::Disabled:
            g->tint = colors.disabledColor;
            break;
    }
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Clears both flags so that a widget enabled again does not start out pressed or highlighted.
    // The tint is then set directly, since ApplyTransition would pick disabledColor for a widget
    // that is not interactable.
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->tint = colors.normalColor;
}

// Catches interactable and canvas-group changes made by plain field writes.
void Selectable::LateUpdate() {
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a disabled widget is not remembered, so enabling it during that hold does not
    // make it look pressed.
    pressed_ = IsInteractable();
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even while disabled, unlike a press: the highlight then appears as soon as the
    // widget becomes interactable under the pointer.
    hovered_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTransition();
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Checked here rather than in OnPointerClick, so presses made from code obey the same
    // conditions as clicks.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle

void Toggle::Awake() {
    Selectable::Awake();
    // Covers a group_ set before Awake; Register ignores a toggle it already holds.
    if (ToggleGroup* g = group_.get()) g->Register(this);
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (!group) return;
    group->Register(this);
    // Joining while on switches the group's other toggles off and fires their events, but not this
    // toggle's own, because its state has not changed.
    if (isOn) group->NotifyToggleOn(this, true);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled();
    // The last toggle that is on in a group that must keep one on stays on.
    if (!value && isOn && grouped && !g->allowSwitchOff) {
        // Refused only when this is the sole toggle on; with two on, either may go off. A refusal
        // returns without touching the graphic or firing an event.
        auto on = g->ActiveToggles();
        if (on.size() == 1 && on.front() == this) return;
    }
    // No event for an unchanged value, but the graphic is still refreshed, which catches up with a
    // plain write to isOn.
    if (value == isOn) {
        UpdateGraphic();
        return;
    }
    // Stored before the group and the listeners hear of it. With A on and B being switched on,
    // B.isOn becomes true, A goes off and fires false, and then B fires true.
    isOn = value;
    UpdateGraphic();
    if (isOn && grouped) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Works on a copy of the list, so a listener run by Set may change the group's membership
    // without disturbing the loop.
    auto others = ActiveToggles();
    for (Toggle* t : others)
        if (t != toggle) {
            bool keep = allowSwitchOff;
            allowSwitchOff = true;  // this one is being replaced, not switched off alone
            t->Set(false, notify);
            allowSwitchOff = keep;
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& ref : toggles_)
        if (Toggle* t = ref.get(); t && t->isOn) out.push_back(t);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Slider

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // A range near zero gives 0 instead of a division by zero. A reversed range works too: min 10,
    // max 0 and value 2 give -8 / -10 = 0.8.
    return std::abs(range) < 1e-6f ? 0.0f : std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::Set(float v, bool notify) {
    // std::clamp needs its lower bound first, so the limits are sorted in case minValue is above
    // maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value;
    value = v;
    // Runs even for an unchanged value, since the range or direction may have been written
    // directly. It reads value, so it must follow the assignment.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        // Only the slider's axis is changed; the other keeps its anchors. At t = 0.25 the fill
        // spans 0 to 0.25, or 0.75 to 1 when reversed.
        lo[a] = reverse() ? 1.0f - t : 0.0f;
        hi[a] = reverse() ? 1.0f : t;
        // SetAnchors rather than field writes, because the fill moves with its anchors only
        // through the setter.
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[a] = hi[a] = reverse() ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
    // The track is the area the handle (or else the fill) moves in.
    Transform* track = handleRect ? handleRect->parent() : fillRect ? fillRect->parent() : transform;
    auto* rt = dynamic_cast<RectTransform*>(track);
    if (!rt) return;
    Rect r = rt->CanvasRect();
    int a = axis();
    float length = r.size()[a];
    if (length <= 0) return;
    // Both sides are in canvas pixels. On a track from 200 to 600, a pointer at 300 gives 0.25,
    // which a reversed slider turns into 0.75.
    float t = std::clamp((canvasPoint[a] - r.min()[a]) / length, 0.0f, 1.0f);
    SetNormalizedValue(reverse() ? 1.0f - t : t);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value written as a plain field into range and places the visuals, without firing
    // onValueChanged.
    Set(value, false);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

// Nothing to prepare: the press has already moved the value, and OnDrag works from the absolute
// pointer position, not from a distance dragged.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace engine
