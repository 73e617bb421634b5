// An on/off switch, optionally one of a group where at most one toggle is on. A click
// flips it; the checkmark graphic is enabled while it is on.
#pragma once

#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = false;
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the checkmark, shown while on

    // Changes the state; fires onValueChanged when it changed. Turning on switches the other
    // toggles of the group off; turning off the last one of a group that does not allow that
    // is refused.
    void SetIsOn(bool value);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Toggle"; }

  private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    std::string TypeName() const override { return "ToggleGroup"; }

  private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
