// A handler's registration with the message bus, held for as long as the handler wants
// messages: connecting registers it, and the connection's end (its owner destroyed, or an
// explicit Disconnect) unregisters it, so no component writes its own unregister block.
#pragma once

#include "game/core/IMessage.h"

namespace FrameWork {

class BusConnection {
  public:
    BusConnection() = default;
    // Registers the handler with the bus, if the bus can be had.
    explicit BusConnection(IMessage* handler);
    BusConnection(BusConnection&& other) noexcept;
    BusConnection& operator=(BusConnection&& other) noexcept;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    ~BusConnection() { Disconnect(); }

    // Unregisters the handler (only if the bus still exists); a second call does nothing.
    void Disconnect();
    bool connected() const { return handler_ != nullptr; }

  private:
    IMessage* handler_ = nullptr;
};

}  // namespace FrameWork
