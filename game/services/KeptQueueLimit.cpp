/*
 * Decides which queued reports to give up without touching the queue: the result is a list of
 * positions, and removing those reports is left to the caller. ToDrop totals the queue with
 * SizeOf, then marks reports in the order DropOrder gives.
 */
#include "game/services/KeptQueueLimit.h"

#include <algorithm>

namespace {

bool IsPurchase(const MessageData& report) {
    if (report._OP != Http_OP::PROP) return false;
    return std::any_of(report._dic.begin(), report._dic.end(), [](const auto& field) {
        return field.first == "prop_source" && field.second == "IAP";
    });
}

}  // namespace

std::size_t KeptQueueLimit::SizeOf(const MessageData& report) {
    std::size_t bytes = 32;  // the key and the record's frame
    // A lone field "level" = "12" counts 5 + 2 + 6 = 13, so its report counts 45 bytes.
    for (const auto& [name, value] : report._dic) bytes += name.size() + value.size() + 6;
    return bytes;
}

int KeptQueueLimit::DropOrder(const MessageData& report) {
    switch (report._OP) {
        case Http_OP::LOGIN:
        case Http_OP::UIINTERFACE:
            return 0;
        case Http_OP::EQUIPSIGN:
            return -1;
        default:
            return IsPurchase(report) ? -1 : 1;
    }
}

std::vector<std::size_t> KeptQueueLimit::ToDrop(const std::deque<MessageData>& queue, std::size_t mostReports,
                                                std::size_t mostBytes) {
    std::size_t count = queue.size();
    std::size_t bytes = 0;
    for (const MessageData& report : queue) bytes += SizeOf(report);
    std::vector<bool> dropped(queue.size(), false);
    // One pass per order, oldest first, so even a queue of many thousands is trimmed at once.
    for (int order = 0; order <= 1; ++order) {
        // Starting at 1 spares the head. Both bounds are tested before each drop, so marking stops
        // once the queue fits: 203 small reports with two logins behind the head lose both logins,
        // then one report of order 1.
        for (std::size_t i = 1; i < queue.size() && (count > mostReports || bytes > mostBytes); ++i) {
            if (DropOrder(queue[i]) != order) continue;
            dropped[i] = true;
            --count;
            bytes -= SizeOf(queue[i]);
        }
    }
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < dropped.size(); ++i)
        if (dropped[i]) out.push_back(i);
    return out;
}
