// How many reports the telemetry queue may keep while the server cannot be reached, and which
// go first when it would hold more. An offline player would otherwise keep every report of
// every battle, in memory and in the settings store, for ever.
//
// Over either bound the oldest login and screen reports go first, then the oldest of the other
// kinds (levels, videos, items gained or spent). The device's sign-up and the purchases made
// with money are never dropped: they are what the studio cannot learn any other way. The
// head is never dropped either, since it may be on its way to the server.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "game/services/Http_OP.h"

struct KeptQueueLimit {
    static constexpr std::size_t kMostReports = 200;
    static constexpr std::size_t kMostBytes = 64 * 1024;

    // The bytes a report takes in the settings store, near enough.
    static std::size_t SizeOf(const MessageData& report);
    // Whether the bounds may drop this report, and how soon: 0 first, 1 next, -1 never.
    static int DropOrder(const MessageData& report);
    // The positions of the reports to drop, ascending, so the queue fits both bounds (or holds
    // only what is never dropped).
    static std::vector<std::size_t> ToDrop(const std::deque<MessageData>& queue,
                                           std::size_t mostReports = kMostReports,
                                           std::size_t mostBytes = kMostBytes);
};
