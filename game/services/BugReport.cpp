// Bug reports asked for from inside the game.
#include "game/services/BugReport.h"

#include "game/core/StrUtil.h"
#include "game/data/SaveNotice.h"

std::function<std::string()> BugReport::writer;

void BugReport::Request() {
    const std::string where = writer ? writer() : std::string();
    // The notice translates whole texts; the place follows the translated words.
    SaveNotice::Post(where.empty() ? kNotSaved : StrUtil::GetText(kSaved) + where);
}
