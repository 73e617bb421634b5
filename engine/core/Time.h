// Frame timing as the game reads it. Scaled values stop at time scale 0; unscaled and
// real-time values keep running.
#pragma once

namespace engine {

struct TimeState {
    double deltaTime = 0;  // scaled; fixedDeltaTime inside FixedUpdate
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall advances the game at most this much
    int maxFixedStepsPerFrame = 5;        // catch-up cap; the rest of a stall is dropped
    long long frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// Static view of the time of the world being ticked.
struct Time {
    static double deltaTime();
    static double unscaledDeltaTime();
    static double fixedDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
