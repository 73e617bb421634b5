// The message bus: queues, handler list and the delivery pass.
#include "game/core/cmessage_center.h"

#include "engine/core/Time.h"

namespace FrameWork {

// Carries each message from m_temp_messages to m_messages and frees it once Deliver has passed it
// to the handlers. Both queues keep posting order, so messages due in the same pass go out oldest
// first. A handler is called only after live() confirms it exists, by the weak component handle or
// the life token that add_handle stored.
IMessage* cmessage_center::HandleEntry::live() const {
    if (isComponent) return component ? handler : nullptr;
    return token.expired() ? nullptr : handler;
}

void cmessage_center::add_message(std::unique_ptr<s_message> message) {
    if (!message) return;
    m_temp_messages.push_back(std::move(message));
}

void cmessage_center::add_message(s_message message) {
    add_message(std::make_unique<s_message>(std::move(message)));
}

void cmessage_center::add_handle(IMessage* message) {
    if (!message) return;
    // The live() test matters when a new handler sits at a dead one's address: the stale entry
    // must not block its registration.
    for (const HandleEntry& e : m_handles)
        if (e.handler == message && e.live()) return;
    HandleEntry entry;
    entry.handler = message;
    if (auto* component = dynamic_cast<engine::Component*>(message)) {
        entry.isComponent = true;
        entry.component = component;
    } else {
        entry.token = message->lifeToken();
    }
    m_handles.push_back(std::move(entry));
}

void cmessage_center::remove_handle(IMessage* message) {
    for (size_t i = 0; i < m_handles.size();) {
        if (m_handles[i].handler == message)
            m_handles.erase(m_handles.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void cmessage_center::handle_message() {
    while (!m_temp_messages.empty()) {
        m_messages.push_back(std::move(m_temp_messages.front()));
        m_temp_messages.erase(m_temp_messages.begin());
    }
    message();
}

void cmessage_center::message() {
    // Lengths are read again at every step: handlers may register, unregister or post while
    // the pass runs, and those changes count at once.
    size_t i = 0;
    while (i < m_messages.size()) {
        s_message& m = *m_messages[i];
        // The wait is tested before it is reduced, so with 0.25 s frames a time of 0.5 drops to
        // 0.25, then 0, and is delivered on the third pass.
        if (m.time > 0) {
            m.time -= static_cast<float>(engine::Time::deltaTime());
            ++i;
            continue;
        }
        // Ownership leaves the queue before delivery, so handlers that change the queue cannot
        // free the message being read. The index stays put because the erase slides the next
        // message into it.
        std::unique_ptr<s_message> due = std::move(m_messages[i]);
        m_messages.erase(m_messages.begin() + static_cast<long>(i));
        Deliver(*due);
    }
}

void cmessage_center::Deliver(const s_message& m) {
    size_t j = 0;
    while (j < m_handles.size()) {
        IMessage* handler = m_handles[j].live();
        if (!handler) {
            m_handles.erase(m_handles.begin() + static_cast<long>(j));
            continue;
        }
        handler->message(m);
        ++j;
    }
}

void cmessage_center::Post(MessageName type) {
    if (cmessage_center* bus = instance()) bus->add_message(s_message(type));
}

void cmessage_center::Unregister(IMessage* handler) {
    if (cmessage_center* bus = existingInstance()) bus->remove_handle(handler);
}

}  // namespace FrameWork
