// The interface of every bus handler. Handlers that are not components carry a life token
// the bus watches, so a handler deleted without unregistering is skipped, never called.
#pragma once

#include <memory>

#include "game/core/s_message.h"

namespace FrameWork {

class IMessage {
  public:
    IMessage() = default;
    // A copy is another handler with a life of its own.
    IMessage(const IMessage&) : lifeToken_(std::make_shared<int>(0)) {}
    IMessage& operator=(const IMessage&) { return *this; }
    virtual ~IMessage() = default;
    virtual void message(const s_message& message) = 0;

    // Expires when this handler is deleted.
    std::weak_ptr<void> lifeToken() const { return lifeToken_; }

  private:
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

}  // namespace FrameWork
