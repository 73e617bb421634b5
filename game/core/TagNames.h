// Every tag the game gives its objects, under the game's own spelling (the prefabs carry the
// same strings).
#pragma once

#include "game/core/TagName.h"

namespace FrameWork::tag {

inline constexpr TagName untagged{"Untagged"};
inline constexpr TagName mainCamera{"MainCamera"};  // the camera the screen draws from
inline constexpr TagName player{"Player"};          // the gunner's contact volume
inline constexpr TagName enemy{"enemy"};            // a live enemy bullets can hit
inline constexpr TagName dead{"null"};              // an enemy that died: nothing hits it again

// The plain bullet, whose passing out of an enemy stops its push. What each kind of bullet
// does to what it hits is a row of kinds/guns.json under the tag its hit volumes carry.
inline constexpr TagName bulletSon{"bulletSon"};

// The merge board's tiles: resting in a slot, or held under the finger.
inline constexpr TagName heroGrid{"heroGrid"};
inline constexpr TagName fishGrid{"fishGrid"};

}  // namespace FrameWork::tag
