// Shared pieces of the menu panels.
#include "game/ui/MenuHelpers.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "game/core/Sys.h"
#include "game/core/cmessage_center.h"
#include "game/services/Net_http.h"

namespace menu {

// Wraps the telemetry and message bus singletons so that a panel can report or post in one call,
// and turns stored time texts into elapsed seconds. Without the singleton, a report or post does
// nothing.
void ReportUi(const std::string& interfaceId) {
    if (Net_http* telemetry = Net_http::instance())
        telemetry->SetInfo(Http_OP::UIINTERFACE, telemetry->SetUI(interfaceId), 30);
}

void ReportProp(const std::string& propId, const std::string& propType, long long propNum,
                const std::string& propSource) {
    if (Net_http* telemetry = Net_http::instance())
        telemetry->SetInfo(Http_OP::PROP,
                           telemetry->SetProp(propId, propType, std::to_string(propNum), propSource), 30);
}

void PostAt(FrameWork::MessageName type, glm::vec3 position) {
    auto* bus = FrameWork::cmessage_center::instance();
    if (!bus) return;
    // The message is built by hand because its position must be set before it is queued.
    FrameWork::s_message message(type);
    message.m_pos = position;
    bus->add_message(std::move(message));
}

std::optional<double> SecondsSince(const std::string& localDateTime) {
    // A text that cannot be parsed gives nullopt, which callers can tell apart from zero seconds;
    // otherwise fractions of a second are kept.
    const auto then = Sys::ParseHttpData(localDateTime);
    if (!then) return std::nullopt;
    return std::chrono::duration<double>(Sys::Now() - *then).count();
}

}  // namespace menu
