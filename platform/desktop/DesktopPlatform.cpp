// Window, GL context, event pump and frame pacing of the desktop front end.
#include "platform/desktop/DesktopPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/ApplicationState.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SdlAudioOutput.h"

namespace desktop {
namespace {

// Different keys can fold into one engine key, as Escape and the back button do. A key with no
// case here gives nullopt, on which HandleKey drops both its press and its release.
std::optional<engine::Key> MapKey(SDL_Keycode key) {
    using engine::Key;
    switch (key) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        default:
            return std::nullopt;
    }
}

// Tries a desktop GL 3.3 core context first, then OpenGL ES 3.0 (some drivers and the
// phone port offer only that); the shaders are written for both. RINGFIRE_GLES=1 tries ES
// first, to check the ES path on a desktop.
SDL_GLContext CreateContext(SDL_Window* window, bool* es) {
    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    // The order is the preference: the loop in this function returns the first context that can be
    // made, so swapping the two entries changes which is tried first and still keeps the other as
    // the fallback.
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                          {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // The null test has to come first, because building a string_view from a null pointer is
    // undefined. Only the exact value "1" swaps the order.
    if (const char* gles = SDL_getenv("RINGFIRE_GLES"); gles && std::string_view(gles) == "1")
        std::swap(attempts[0], attempts[1]);
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when the context is created, so each attempt sets all three
        // again; otherwise the second would ask for the version that just failed.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            *es = a.es;
            return context;
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<DesktopPlatform> DesktopPlatform::Create(const DesktopConfig& config, std::string* error) {
    // The constructor is private, so make_unique cannot reach it. Holding the object from the
    // start also means that a failed Open is cleaned up by the destructor when this function
    // returns null.
    std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform());
    // Open writes its reason without checking the pointer, so it gets a local string and the
    // caller may pass a null error.
    std::string reason;
    if (!platform->Open(config, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return platform;
}

// Each step relies on the ones before it: video, attributes, window, context, renderer, then
// layout. A failure returns at once and leaves what was already made in the members, for the
// destructor to release.
bool DesktopPlatform::Open(const DesktopConfig& config, std::string* error) {
    // Touch gives real touch events; the mouse events SDL makes up from them are dropped
    // by their SDL_TOUCH_MOUSEID, so turning the hint off only saves work.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // The window's pixel format is chosen when the window is created, so the buffer attributes
    // must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // frames are drawn straight into the window
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why UpdateLayout asks for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // 320 / 180 is 16:9, the squattest canvas allowed, so a window at this minimum is filled
    // without bars.
    SDL_SetWindowMinimumSize(window_, 180, 320);
    bool es = false;
    glContext_ = CreateContext(window_, &es);
    if (!glContext_) {
        *error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    // An interval of -1 asks for adaptive sync, where a late frame is swapped at once instead of
    // waiting for the next refresh. Drivers without it refuse, and plain sync is used.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    maxFramesPerSecond_ = config.maxFramesPerSecond;

    renderer_ = GlRenderer::Create(es, error);
    if (!renderer_) return false;
    audio_ = std::make_unique<SdlAudioOutput>();
    // This has to follow the renderer's creation, since SetFullscreen ends in UpdateLayout, which
    // uses renderer_.
    if (config.fullscreen) SetFullscreen(true);
    // Needed for a windowed start and for a refused switch to full screen, as SetFullscreen then
    // returns before its own layout.
    UpdateLayout();
    lastPresent_ = std::chrono::steady_clock::now();
    return true;
}

// Also runs on a platform whose Open stopped half way, hence the null checks. Things go in reverse
// order of need: sound, renderer, context, window, and the video system last.
DesktopPlatform::~DesktopPlatform() {
    if (audio_) audio_->Stop();
    audio_.reset();
    renderer_.reset();  // needs the context for its GL objects
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::IRenderer* DesktopPlatform::renderer() {
    return renderer_.get();
}
engine::IAudioOutput* DesktopPlatform::audio() {
    return audio_.get();
}

// Uses the desktop's own resolution rather than switching the display mode. If SDL refuses,
// fullscreen_ keeps its old value, so the next toggle tries the same change again.
void DesktopPlatform::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warn("full screen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    UpdateLayout();
}

void DesktopPlatform::ResizeWindow(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    UpdateLayout();
}

// Brings the sizes, the letterbox, the renderer's viewport and the canvas scale into step with the
// window. ToCanvas reads the same members, so clicks stay matched to the picture only if every
// size change ends up here.
void DesktopPlatform::UpdateLayout() {
    SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
    SDL_GL_GetDrawableSize(window_, &drawableSize_.x, &drawableSize_.y);
    const Letterbox box = ComputeLetterbox(drawableSize_.x, drawableSize_.y);
    if (box.empty()) return;  // minimised: keep the last layout
    // Compared before letterbox_ is overwritten. Going from 540x960 to 1080x1920 pixels keeps the
    // 1080x1920 canvas and only doubles the scale from 0.5 to 1; 540x1200 makes the canvas
    // 1080x2400, so the aspect is passed on too.
    const bool aspectChanged = box.canvasSize != letterbox_.canvasSize;
    letterbox_ = box;
    renderer_->SetLetterbox(letterbox_, drawableSize_);
    engine::Canvas::SetPixelScale(letterbox_.scale);
    if (aspectChanged) engine::Canvas::SetScreenAspect(letterbox_.canvasAspect());
}

glm::vec2 DesktopPlatform::ToCanvas(glm::vec2 windowPoint) const {
    return WindowToCanvas(letterbox_, windowPoint, windowSize_, drawableSize_);
}

bool DesktopPlatform::PumpEvents(engine::World& world) {
    // The aspect is global to every canvas; set it for a world that came after the window.
    if (engine::Canvas::referenceSize() != letterbox_.canvasSize)
        engine::Canvas::SetScreenAspect(letterbox_.canvasAspect());
    // A quit event does not end the loop: the rest of the queue is still handled, and false is
    // returned afterwards.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event, world);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(event, world);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // SDL gives finger positions as fractions of the window but mouse positions in
                // window units, so the window size goes along with the converter to canvas pixels.
                pointers_.Handle(
                    event, glm::vec2(windowSize_), [this](glm::vec2 p) { return ToCanvas(p); },
                    world.GetSystem<engine::InputSystem>());
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopPlatform::HandleWindowEvent(const SDL_Event& event, engine::World& world) {
    switch (event.window.event) {
        // One resize can raise several of these events. Repeating the layout does no harm, because
        // it reads the current sizes from SDL rather than from the event.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateLayout();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            world.GetSystem<engine::ApplicationState>().SetMinimized(true);
            world.GetSystem<engine::InputSystem>().ReleaseAll();
            pointers_.Forget();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // The window's flags decide, not the event, so an expose that arrives while the window
            // is still minimised does not resume drawing.
            minimized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
            world.GetSystem<engine::ApplicationState>().SetMinimized(minimized_);
            UpdateLayout();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            world.GetSystem<engine::ApplicationState>().SetFocused(false);
            // A button held while the window lost focus would never see its release.
            world.GetSystem<engine::InputSystem>().ReleaseAll();
            pointers_.Forget();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            world.GetSystem<engine::ApplicationState>().SetFocused(true);
            break;
        default:
            break;
    }
}

void DesktopPlatform::HandleKey(const SDL_Event& event, engine::World& world) {
    const SDL_Keysym& sym = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    // Key repeats are left out so that holding F11 or Alt+Enter switches the mode once instead of
    // flickering. F11 goes on to the game as a key press as well.
    if (down && !event.key.repeat) {
        const bool altEnter = (sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) && (sym.mod & KMOD_ALT);
        if (sym.sym == SDLK_F11 || altEnter) SetFullscreen(!fullscreen_);
        if (altEnter) return;  // not a Return press for the game
    }
    if (event.key.repeat) return;
    const auto key = MapKey(sym.sym);
    if (!key) return;
    auto& input = world.GetSystem<engine::InputSystem>();
    if (down)
        input.KeyDown(*key);
    else
        input.KeyUp(*key);
}

// While minimised the swap is skipped but the wait is not, so the caller's loop keeps a steady
// pace.
void DesktopPlatform::Present() {
    if (!minimized_) {
        renderer_->BeforePresent();
        SDL_GL_SwapWindow(window_);
    }
    WaitForFrameSlot();
}

void DesktopPlatform::WaitForFrameSlot() {
    using Clock = std::chrono::steady_clock;
    // Minimised, nothing is drawn, so pace at the cap anyway instead of spinning.
    const int fps = minimized_ && maxFramesPerSecond_ <= 0 ? 30 : maxFramesPerSecond_;
    // Without a cap there is no wait, but the time is still noted, so a cap set later counts from
    // the latest frame.
    if (fps <= 0) {
        lastPresent_ = Clock::now();
        return;
    }
    // Worked out in floating seconds and then cut to clock ticks: 60 frames give about 16.67 ms,
    // where whole milliseconds would give 16 and run at 62.5.
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Counted from the previous slot rather than from now, so the time spent on drawing is part of
    // the frame and not added to it.
    const Clock::time_point due = lastPresent_ + frame;
    // One sleep to the frame's due time: the kernel wakes us within a few tens of
    // microseconds, so there is nothing to gain from spinning on the clock for the rest.
    std::this_thread::sleep_until(due);
    // At 60 frames, waking 0.1 ms late keeps the due time as the base, so small delays do not add
    // up. Waking 40 ms late exceeds the 16.67 ms frame, so the base becomes now and the missed
    // slots are dropped.
    const Clock::time_point now = Clock::now();
    // After a long stall start counting afresh rather than racing to catch up.
    lastPresent_ = now - due > frame ? now : due;
}

}  // namespace desktop
