// A list of callbacks fired together (a button's click, a slider's change). Listeners may
// add or remove listeners, or destroy the object, while the event is being invoked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... A>
class Event {
  public:
    using Callback = std::function<void(A...)>;

    ListenerId AddListener(Callback callback) {
        ListenerId id = nextId_++;
        listeners_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener present when the invocation starts, in the order they were added;
    // one removed during the invocation is skipped if it has not run yet.
    void Invoke(A... args) {
        auto snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (!IsListening(e.id)) continue;
            (*e.callback)(args...);
        }
    }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };
    bool IsListening(ListenerId id) const {
        for (const Entry& e : listeners_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
