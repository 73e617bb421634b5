// The OpenGL renderer behind engine::IRenderer: each frame gathers the world once, draws
// every enabled camera by depth (cameras with a target texture first, into their framebuffers,
// so texture widgets show this frame's picture), then the canvases on top, all inside the
// letterboxed canvas viewport. Screenshots read back exactly what the window shows.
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
    // Writes a PNG of what the window shows: the frame just drawn when it has not been
    // presented yet, else the frame on screen.
    bool SaveScreenshot(const std::string& path) override;

    // Set by the platform on every window change.
    void SetLetterbox(const Letterbox& box, glm::ivec2 drawableSize);
    void BeforePresent() {}
    void AfterPresent() { frameUnpresented_ = false; }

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
        std::weak_ptr<engine::RenderTexture> owner;
        long long lastUsed = 0;
    };
    Target* TargetFor(const engine::RenderTexture& texture, bool create);
    void FreeTarget(Target& t);
    void DrawCameraInto(engine::Camera& camera);
    void ReleaseUnusedTargets();

    bool es_ = false;
    SceneRenderer scene_;
    UiRenderer ui_;
    Letterbox letterbox_;
    glm::ivec2 drawableSize_{0};
    std::unordered_map<uint32_t, Target> targets_;
    long long frame_ = 0;
    bool frameUnpresented_ = false;
    bool gatheredThisFrame_ = false;
    FrameStats stats_;
};

}  // namespace desktop
