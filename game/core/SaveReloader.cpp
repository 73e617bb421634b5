// Reloads the save record when its scene is built.
#include "game/core/SaveReloader.h"

#include "game/data/GameDate.h"

void SaveReloader::Awake() {
    GameDate::Instance().LoadInfor();
}
