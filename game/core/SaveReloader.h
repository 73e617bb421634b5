// Stand-in controller of the main-menu and tutorial scenes until their screens exist: like
// every scene controller, it reloads the save record and the design tables when created.
#pragma once

#include <string>

#include "engine/core/Component.h"

class SaveReloader : public engine::Component {
  public:
    void Awake() override;
    std::string TypeName() const override { return "SaveReloader"; }
};
