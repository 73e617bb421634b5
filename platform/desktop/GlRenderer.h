// The OpenGL renderer behind engine::IRenderer: each frame gathers the world once, draws
// every enabled camera by depth (cameras with a target texture first, into their framebuffers,
// so texture widgets show this frame's picture), then the canvases on top, all inside the
// letterboxed canvas viewport. Frames go straight into the window's back buffer; a screenshot
// draws the world last shown once more into a frame buffer of its own and reads that back.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/services/Renderer.h"
#include "platform/desktop/GlCommon.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiRenderer.h"

namespace engine {
class RenderTexture;
}

namespace desktop {

class GlRenderer final : public engine::IRenderer {
  public:
    // Needs a current GL context; null with a reason when the GL functions, shaders or the
    // font cannot be had.
    static std::unique_ptr<GlRenderer> Create(bool es, std::string* error);
    ~GlRenderer() override;

    void Render(engine::World& world) override;
    void RenderCamera(engine::World& world, engine::Camera& camera) override;
    bool KeepsPicture(const engine::RenderTexture& texture) const override;
    // Writes a PNG of what the window shows: the world of the last frame, drawn again as it
    // stands (between frames that is the picture presented). Call it while that world lives.
    bool SaveScreenshot(const std::string& path) override;

    // Set by the platform on every window change.
    void SetLetterbox(const Letterbox& box, glm::ivec2 drawableSize);
    // Copies the frame to the window's back buffer when it was drawn off screen; the platform
    // swaps right after.
    void BeforePresent();

    struct FrameStats {
        int drawCalls = 0;
        size_t meshes = 0;
    };
    const FrameStats& lastFrameStats() const { return stats_; }

  private:
    GlRenderer() = default;
    bool Init(bool es, std::string* error);
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, depthBits = 0;
        bool drawn = false;  // a camera has drawn into it since it was made
        long long lastUsed = 0;
    };
    Target* TargetFor(const engine::RenderTexture& texture, bool create);
    void FreeTarget(Target& t);
    void DrawFrame(engine::World& world);
    void DrawCameraInto(engine::Camera& camera);
    void ReleaseUnusedTargets();
    bool EnsureFrameBuffer();
    void BindFrame();

    bool es_ = false;
    SceneRenderer scene_;
    UiRenderer ui_;
    Letterbox letterbox_;
    glm::ivec2 drawableSize_{0};
    std::unordered_map<uint32_t, Target> targets_;
    long long frame_ = 0;
    // Frames are drawn into the window's back buffer when it has a depth buffer. Screenshots
    // are drawn into this frame buffer instead (a window's buffers are unreliable to read
    // after the swap, above all under virtual displays); without a depth buffer in the window
    // every frame is drawn here and copied over, which on a software renderer costs a
    // full-screen pass.
    GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    glm::ivec2 frameSize_{0};
    bool drawToWindow_ = false;
    GLuint target_ = 0;  // the frame buffer this frame is drawn into
    bool haveFrame_ = false;
    engine::World* shownWorld_ = nullptr;  // drawn by the last frame
    FrameStats stats_;
};

}  // namespace desktop
