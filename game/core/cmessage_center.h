// The deferred message bus that connects every screen and battle actor. Posting never
// delivers: at each frame's tick the incoming queue joins the live queue and every due
// message goes to every registered handler, in registration order. Messages posted while a
// pass runs wait for the next tick.
//
// Every operation is linear in what it touches, so a board of thousands of tiles (each tile
// is a handler) or a burst of thousands of messages costs no more than its size: a handler is
// found by an index rather than a scan, an unregistered entry is left as a hole that no pass
// calls and that is swept out once holes are the majority, and each tick moves the queues
// wholesale.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/IMessage.h"
#include "game/core/Singleton.h"
#include "game/core/s_message.h"

namespace FrameWork {

class cmessage_center : public Singleton<cmessage_center> {
  public:
    static constexpr const char* kObjectName = "cmessage_center";

    // One registered handler. Components are held by weak handle and other handlers by their
    // life token, so an entry whose handler is gone reads as null and is dropped, never called.
    struct HandleEntry {
        IMessage* handler = nullptr;
        engine::Ref<engine::Component> component;  // set when the handler is a component
        std::weak_ptr<void> token;
        bool isComponent = false;
        IMessage* live() const;
    };

    std::vector<std::unique_ptr<s_message>> m_messages;       // live queue
    std::vector<HandleEntry> m_handles;                       // registration order
    std::vector<std::unique_ptr<s_message>> m_temp_messages;  // incoming queue

    // Queues a message for the next tick; null is ignored.
    void add_message(std::unique_ptr<s_message> message);
    void add_message(s_message message);
    // Registers a handler once (identity, not type); null is ignored.
    void add_handle(IMessage* message);
    // Removes every entry of this handler; an unregistered one changes nothing.
    void remove_handle(IMessage* message);

    // The tick: moves the incoming queue to the live queue, then runs the delivery pass.
    void handle_message();
    // The delivery pass over the live queue.
    void message();

    // Posts a message of this type through the bus, if the bus can be had.
    static void Post(MessageName type);
    // For a handler's destruction: unregisters only if the bus still exists.
    static void Unregister(IMessage* handler);

    void Update() override { handle_message(); }
    std::string TypeName() const override { return "cmessage_center"; }

  private:
    void Deliver(const s_message& m);
    // Sweeps out the holes of unregistered or dead handlers; never during a pass.
    void Compact();
    bool IsHole(const HandleEntry& entry) const { return entry.handler == nullptr; }

    std::unordered_map<IMessage*, size_t> index_;  // a registered handler's entry
    size_t holes_ = 0;
    int delivering_ = 0;                                 // passes under way (a handler may run a nested one)
    std::vector<std::unique_ptr<s_message>> passQueue_;  // kept between ticks for its capacity
};

}  // namespace FrameWork
