// The outside services' components the start-up scene carries: advertising (ADVideoCall,
// AdVideoPlay) and analytics (AnalyticsBootstrap), on one object "SdkStartup" that survives
// every scene change. A scene adds them with this call; it adds only those missing and
// returns the new object (null when all of them already exist). It also starts the telemetry
// queue, so the queue hears the first launch and the session start that follow.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

engine::GameObject* StartOutsideServices(engine::World& world);
// Forgets the services' instances; for a program (or test) that starts a new world.
void ResetOutsideServices();
