// Registration with the bus that ends with its owner.
#include "game/core/BusConnection.h"

#include <utility>

#include "game/core/cmessage_center.h"

namespace FrameWork {

// Ties a handler's bus registration to this object's lifetime; moving hands the registration over,
// and without a bus the connection stays empty.
BusConnection::BusConnection(IMessage* handler) {
    if (!handler) return;
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->add_handle(handler);
        handler_ = handler;
    }
}

BusConnection::BusConnection(BusConnection&& other) noexcept
    : handler_(std::exchange(other.handler_, nullptr)) {}

BusConnection& BusConnection::operator=(BusConnection&& other) noexcept {
    if (this != &other) {
        // Ends the current registration first; overwriting handler_ would leave the old handler on
        // the bus.
        Disconnect();
        handler_ = std::exchange(other.handler_, nullptr);
    }
    return *this;
}

// Clears handler_ before unregistering, so repeated calls find nothing.
void BusConnection::Disconnect() {
    if (IMessage* handler = std::exchange(handler_, nullptr)) cmessage_center::Unregister(handler);
}

}  // namespace FrameWork
