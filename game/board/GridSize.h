// Fits an authored object to one cell of the board's grid: when it starts, its scale becomes
// the cell width over its own width, so a slot's anchor tells the tiles how large to be.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GridLayoutGroup;
}

class GridSize : public engine::Component {
  public:
    engine::Ref<engine::GridLayoutGroup> layoutGroup;

    void Start() override;
    std::string TypeName() const override { return "GridSize"; }
};
