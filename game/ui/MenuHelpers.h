// Small pieces the menu panels share: telemetry in one call, bus messages with a position, and
// reading back the local date-time texts the panels store ("yyyy-MM-dd HH:mm:ss", the form
// Sys::GetHttpData writes).
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "game/core/MessageName.h"

namespace menu {

// Queues a screen report (interface id) or an item report; both with the 30 s time-out.
void ReportUi(const std::string& interfaceId);
void ReportProp(const std::string& propId, const std::string& propType, long long propNum,
                const std::string& propSource);
// Posts a bus message carrying a position (flying coins start there).
void PostAt(FrameWork::MessageName type, glm::vec3 position);
// Seconds from a stored local date-time text to now on the world's clock (negative when the
// clock was set back); nothing when the text cannot be read.
std::optional<double> SecondsSince(const std::string& localDateTime);

}  // namespace menu
