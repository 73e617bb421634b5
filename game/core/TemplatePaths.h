// The authored templates the game makes copies of by path: the content registers each under
// this path and the game takes copies (pooled under the path's last segment) by it.
#pragma once

#include "game/core/TemplatePath.h"

namespace FrameWork::tpl {

// Screens and popups.
inline constexpr TemplatePath allParent{"UI/Allparent"};  // the battle's parent objects
inline constexpr TemplatePath inforShow{"UI/inforShow"};  // the short notice popup
inline constexpr TemplatePath needMoreAdPanel{"UI/needMoreAdPanel"};
inline constexpr TemplatePath heroGrid{"UI/heroGrid"};    // one tile of the merge board
inline constexpr TemplatePath bloodShow{"UI/bloodShow"};  // a boss's hit-point bar
inline constexpr TemplatePath gameOverPanel{"UI/gameOverPanel"};

// The battle's common enemy and the effects every battle preloads.
inline constexpr TemplatePath enemy{"little/enemy"};
inline constexpr TemplatePath enemyHurtEffect{"little/enemyHurtEffect"};
inline constexpr TemplatePath enemyDeadEffect{"little/enemyDeadEffect"};
inline constexpr TemplatePath grenadeBlast{"little/boob_big_new"};

}  // namespace FrameWork::tpl
