// Moments of the game's life that the save record and the scene flow announce, and that the
// services (telemetry) hear of, so the floor of the game never calls a service itself.
//
// Unlike the bus, delivery is immediate, on the caller's thread, in the order listeners
// connected: what a listener keeps is written inside the action that raised the event (the same
// settings-store transaction), not a frame later, so a kill between the two cannot lose it.
// A listener connected or disconnected during a delivery takes effect from the next one.
#pragma once

#include <functional>
#include <memory>

namespace FrameWork {

enum class GameEvent {
    FirstLaunch,   // a new installation: the save record has just been made
    SessionStart,  // the start-up scene has opened: a play session begins
};

class GameEvents {
  public:
    using Listener = std::function<void(GameEvent)>;
    struct Entry;

    // Hears events while it lives; destroying or moving from it disconnects. Keep it as a
    // member of the listening object so the listener never outlives what it calls.
    class Connection {
      public:
        Connection() = default;
        explicit Connection(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        Connection(Connection&& other) noexcept = default;
        Connection& operator=(Connection&& other) noexcept;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }
        void Disconnect();
        bool connected() const { return entry_ != nullptr; }

      private:
        std::shared_ptr<Entry> entry_;
    };

    [[nodiscard]] static Connection Listen(Listener listener);
    // Tells every connected listener; with none connected the event is simply not heard.
    static void Raise(GameEvent event);
};

}  // namespace FrameWork
