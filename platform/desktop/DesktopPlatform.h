// The desktop front end: one SDL2 window with an OpenGL context, the renderer and sound
// output behind the engine's interfaces, and the event pump that turns mouse, touch, keys
// and window changes into the engine's input and canvas aspect.
//
// Typical loop (the app owns it):
//   auto platform = desktop::DesktopPlatform::Create(config, &error);
//   services.renderer = platform->renderer(); services.audio = platform->audio();
//   while (platform->PumpEvents(world)) { if (!platform->minimized()) world.Tick(dt); platform->Present(); }
#pragma once

#include <chrono>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/PointerLayer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class IRenderer;
class IAudioOutput;
class World;
}  // namespace engine

namespace desktop {

class GlRenderer;
class SdlAudioOutput;

struct DesktopConfig {
    int width = 540, height = 960;  // window units
    bool fullscreen = false;
    std::string title = "Ringfire";
    // Present() waits so frames come at most this often; 0 runs as fast as possible.
    int maxFramesPerSecond = 60;
    bool vsync = true;
    // Creates the window hidden (benchmarks and captures under a virtual display).
    bool hidden = false;
};

class DesktopPlatform {
  public:
    // Opens the window and GL context and prepares the renderer and sound output. Returns
    // null with a reason in *error when no window or no OpenGL 3.3 / ES 3.0 context can be
    // had. A missing sound device is not an error: audio()->available() is then false.
    static std::unique_ptr<DesktopPlatform> Create(const DesktopConfig& config, std::string* error);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    engine::IRenderer* renderer();
    engine::IAudioOutput* audio();

    // Handles every waiting window event, feeding world's InputSystem. False once the
    // window was closed (or the process asked to quit).
    bool PumpEvents(engine::World& world);
    // Shows the frame drawn by the renderer and waits for the frame-rate cap.
    void Present();

    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // Sets the window's size in window units (a replay takes a recorded screen shape).
    void ResizeWindow(int width, int height);
    // Height over width of the logical canvas currently shown.
    float canvasAspect() const { return letterbox_.canvasAspect(); }
    const Letterbox& letterbox() const { return letterbox_; }
    glm::ivec2 drawableSize() const { return drawableSize_; }
    // Seconds a frame should take under the cap (0 = uncapped).
    void SetMaxFramesPerSecond(int fps) { maxFramesPerSecond_ = fps; }

  private:
    DesktopPlatform() = default;
    bool Open(const DesktopConfig& config, std::string* error);
    void UpdateLayout();
    void HandleWindowEvent(const SDL_Event& event, engine::World& world);
    void HandleKey(const SDL_Event& event, engine::World& world);
    glm::vec2 ToCanvas(glm::vec2 windowPoint) const;
    void WaitForFrameSlot();

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudioOutput> audio_;
    Letterbox letterbox_;
    glm::ivec2 windowSize_{0}, drawableSize_{0};
    bool minimized_ = false, focused_ = true, fullscreen_ = false;
    PointerLayer pointers_;
    int maxFramesPerSecond_ = 60;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace desktop
