// The program's frame loops: headless (fixed 1/60 s frames as fast as possible) and desktop
// (a window; built only when the desktop front end is). Both replay an automation script
// when one is given and return the program's exit status.
#pragma once

#include "app/Options.h"
#include "app/Script.h"

namespace app {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// script may be null. Returns 0 (done), 1 (an expect failed or the game could not start) or
// 2 (the command line named something that does not exist).
int RunHeadless(const Options& options, const Script* script);
int RunDesktop(const Options& options, const Script* script);
bool DesktopAvailable();

}  // namespace app
