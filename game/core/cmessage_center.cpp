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
    if (auto found = index_.find(message); found != index_.end()) {
        HandleEntry& entry = m_handles[found->second];
        if (entry.live()) return;
        // A handler that died unregistered, and a new one now at its address.
        entry.handler = nullptr;
        ++holes_;
    }
    HandleEntry entry;
    entry.handler = message;
    if (auto* component = dynamic_cast<engine::Component*>(message)) {
        entry.isComponent = true;
        entry.component = component;
    } else {
        entry.token = message->lifeToken();
    }
    index_[message] = m_handles.size();
    m_handles.push_back(std::move(entry));
}

void cmessage_center::remove_handle(IMessage* message) {
    auto found = index_.find(message);
    if (found == index_.end()) return;
    m_handles[found->second].handler = nullptr;
    index_.erase(found);
    ++holes_;
    if (delivering_ == 0 && holes_ * 2 >= m_handles.size()) Compact();
}

void cmessage_center::Compact() {
    std::erase_if(m_handles, [](const HandleEntry& e) { return e.handler == nullptr || !e.live(); });
    index_.clear();
    for (size_t i = 0; i < m_handles.size(); ++i) index_[m_handles[i].handler] = i;
    holes_ = 0;
}

void cmessage_center::handle_message() {
    m_messages.insert(m_messages.end(), std::make_move_iterator(m_temp_messages.begin()),
                      std::make_move_iterator(m_temp_messages.end()));
    m_temp_messages.clear();
    message();
}

void cmessage_center::message() {
    // The pass walks a queue of its own: waiting messages go back to the live queue in their
    // order, due ones are delivered and dropped. Nothing is erased from the middle of a list.
    std::vector<std::unique_ptr<s_message>> pass;
    pass.swap(passQueue_);
    pass.swap(m_messages);
    ++delivering_;
    for (std::unique_ptr<s_message>& queued : pass) {
        if (queued->time > 0) {
            queued->time -= static_cast<float>(engine::Time::deltaTime());
            m_messages.push_back(std::move(queued));
            continue;
        }
        const std::unique_ptr<s_message> due = std::move(queued);
        Deliver(*due);
    }
    --delivering_;
    pass.clear();
    if (passQueue_.capacity() < pass.capacity()) passQueue_.swap(pass);
    if (delivering_ == 0 && holes_ > 0) Compact();
}

void cmessage_center::Deliver(const s_message& m) {
    // The length is read again at every step: handlers may register, unregister or post while
    // the pass runs, and those changes count at once.
    for (size_t j = 0; j < m_handles.size(); ++j) {
        HandleEntry& entry = m_handles[j];
        if (IsHole(entry)) continue;
        IMessage* handler = entry.live();
        if (!handler) {
            if (auto found = index_.find(entry.handler); found != index_.end() && found->second == j)
                index_.erase(found);
            entry.handler = nullptr;
            ++holes_;
            continue;
        }
        handler->message(m);
    }
}

void cmessage_center::Post(MessageName type) {
    if (cmessage_center* bus = instance()) bus->add_message(s_message(type));
}

void cmessage_center::Unregister(IMessage* handler) {
    if (cmessage_center* bus = existingInstance()) bus->remove_handle(handler);
}

}  // namespace FrameWork
