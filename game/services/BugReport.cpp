// Bug reports asked for from inside the game.
#include "game/services/BugReport.h"

#include "game/core/StrUtil.h"
#include "game/data/SaveNotice.h"

std::function<std::string()> BugReport::writer;

void BugReport::Request() {
    const std::string path = writer ? writer() : std::string();
    // The notice translates whole texts; the path follows the translated words.
    SaveNotice::Post(path.empty() ? kNotSaved : StrUtil::GetText(kSaved) + path);
}
