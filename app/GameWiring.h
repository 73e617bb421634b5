// Connects the program to the game: launch settings the game reads, the probe the automation
// driver reads, and the start-up failures that must end the run.
#pragma once

#include "app/GameProbe.h"
#include "app/Options.h"

namespace app {

// Forgets what an earlier world left in the game's long-lived holders and applies the launch
// settings. Called once the world exists, before the first scene loads.
void WireGame(const Options& options, GameProbe& probe);
// The reason the game cannot go on (a design table that is missing or malformed), or empty.
// The loops stop with this message and exit status 1.
std::string GameStartFailure();
// Tells the player, once and on the first screen, that a damaged save was moved aside.
void TellStoreRecovered();
// Tells the player, once and on the first screen, that the save cannot be written and this
// session's progress will not be kept.
void TellStoreNotKept();
// Tells the player, once and on the first screen, that the latest saves were lost and the game
// is back at the last save that reached the file whole.
void TellStoreRolledBack();
// Tells the game the program is quitting, before the world is torn down.
void UnwireGame();

}  // namespace app
