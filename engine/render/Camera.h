// A camera: where the world is seen from and how it is projected, drawn by the renderer.
//
// Coordinates are left-handed (x right, y up, z forward), so the view and projection use
// the LH forms; depth maps to -1..1 (OpenGL clip space). Screen points are in canvas pixels
// (origin lower-left, y up, the logical UI space) for cameras that draw to the screen, and
// in texture pixels for cameras with a target texture. The viewport rect is normalised and
// may be offset (the screen shake moves it by a fraction of the screen).
#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera's view and projection taken at one moment, to place many points on the screen
// (every hit-point bar of a frame) without working the matrices out again for each.
struct ScreenProjection {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec2 screen{0.0f};
    Rect rect{0, 0, 1, 1};
    // As Camera::WorldToScreenPoint.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

class Camera;

// The main camera as last worked out. It stands while the enabled list and the world's
// activity stay the same, it keeps its tag and is not being destroyed, and none of the
// cameras enabled before it (those left out only for their tag, the rivals) has taken the
// tag meanwhile. A camera enabled after it cannot take its place, and one being destroyed
// (there is no notice of that until the flush) can only ever drop out.
struct MainCameraCache {
    uint64_t listChanges = 0;
    const World* world = nullptr;  // none: nothing known
    uint64_t activityChanges = 0;
    Camera* main = nullptr;
    std::vector<Camera*> rivals;
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // normalised viewport
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = ~0u;  // bit per GameObject layer
    float depth = 0;             // cameras draw in increasing depth
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the vertical extent
    std::shared_ptr<RenderTexture> targetTexture;
    // When set, the camera is left out of the frame's normal pass and draws only on Render().
    bool renderOnDemand = false;

    // Draws this camera now into its target (the renderer's RenderCamera); a no-op headless.
    // Calling it several times in a frame, changing the target or the objects' layers in
    // between, gives several pictures (one preview per texture).
    void Render();
    int renderCount() const { return renderCount_; }

    // The first enabled camera tagged "MainCamera" in the current world, or null. Asked for
    // by every hit-point bar and enemy each frame: the last answer is checked inline.
    static Camera* main() {
        const World* current = World::CurrentOrNull();
        const MainCameraCache& cache = mainCamera_;
        if (cache.world == current && cache.main && cache.rivals.empty() &&
            cache.listChanges == listChanges_ && cache.activityChanges == current->activityChanges() &&
            !cache.main->destroying() && TaggedMain(cache.main))
            return cache.main;
        return FindMain(current);
    }
    // Enabled cameras of the current world in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    // Width over height: set explicitly, else the target texture's, else the viewport's.
    // Inline: every hit-point bar reads it as part of the projection each frame.
    float aspect() const {
        if (aspectOverride_ > 0) return aspectOverride_;
        if (targetTexture) return targetTexture->aspect();
        const glm::vec2 s = screenSize();
        const float w = s.x * rect.width, h = s.y * rect.height;
        return h > 0 ? w / h : 1.0f;
    }
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    bool CullsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspectRatio) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

    // The size of what the camera draws on: the canvas, or the target texture.
    glm::vec2 screenSize() const {
        if (targetTexture)
            return {static_cast<float>(targetTexture->width), static_cast<float>(targetTexture->height)};
        return Canvas::referenceSize();
    }
    // x, y in screen pixels; z is the distance in front of the camera in world units
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
        return WorldToScreenPoint(world, screenSize());
    }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
    // The projection WorldToScreenPoint uses, for many points while the camera stays put.
    ScreenProjection Projection() const { return Projection(screenSize()); }
    ScreenProjection Projection(glm::vec2 screen) const;
    // The ray from the camera through a screen pixel, starting on the near plane.
    Ray ScreenPointToRay(glm::vec2 point) const { return ScreenPointToRay(point, screenSize()); }
    Ray ScreenPointToRay(glm::vec2 point, glm::vec2 screen) const;
    // A screen point (z = distance in front of the camera) back to the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& point) const {
        return ScreenToWorldPoint(point, screenSize());
    }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
    std::string TypeName() const override { return "Camera"; }

  private:
    static constexpr std::string_view kMainCameraTag = "MainCamera";
    static bool TaggedMain(const Camera* c) {
        const std::string& tag = c->gameObject->tag;
        return tag.size() == kMainCameraTag.size() &&
               std::memcmp(tag.data(), kMainCameraTag.data(), kMainCameraTag.size()) == 0;
    }
    static inline MainCameraCache mainCamera_;
    static inline uint64_t listChanges_ = 0;  // bumped as a camera joins or leaves the enabled list
    // Camera::main past its quick check: checks the kept answer in full, or works it out anew.
    [[gnu::noinline]] static Camera* FindMain(const World* current);
    float aspectOverride_ = 0;
    int renderCount_ = 0;
    unsigned long long order_ = 0;  // creation sequence, tie-break for equal depth
};

}  // namespace engine
