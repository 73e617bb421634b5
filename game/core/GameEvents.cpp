// The game's life events: a list of connected listeners, told in connection order.
#include "game/core/GameEvents.h"

#include <algorithm>
#include <vector>

namespace FrameWork {

struct GameEvents::Entry {
    Listener listener;
    bool connected = true;
};

namespace {

// Never destroyed: a listener held by an object torn down after static destruction began (a
// world kept in a static) still disconnects from a live list.
std::vector<std::shared_ptr<GameEvents::Entry>>& Listeners() {
    static auto* listeners = new std::vector<std::shared_ptr<GameEvents::Entry>>();
    return *listeners;
}

}  // namespace

GameEvents::Connection& GameEvents::Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Disconnect();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void GameEvents::Connection::Disconnect() {
    if (!entry_) return;
    entry_->connected = false;
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), entry_), listeners.end());
    entry_.reset();
}

GameEvents::Connection GameEvents::Listen(Listener listener) {
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    Listeners().push_back(entry);
    return Connection(std::move(entry));
}

void GameEvents::Raise(GameEvent event) {
    // A copy, so listeners may connect or disconnect while they are told; one disconnected
    // meanwhile is skipped.
    const auto listeners = Listeners();
    for (const auto& entry : listeners)
        if (entry->connected) entry->listener(event);
}

}  // namespace FrameWork
