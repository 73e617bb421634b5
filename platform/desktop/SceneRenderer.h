// Draws the 3D part of a frame for one camera: the toon-shaded primitives of every mesh
// renderer the camera sees (one instanced draw per shape, level of detail and pass, with dark
// inverted-hull outlines where asked) and every live particle as a camera-facing soft dot
// (one draw per blend mode).
//
// Parts outside the camera's view are left out before any vertex work, and round parts that
// cover few pixels are drawn with fewer sides: a battle's actors are mostly a few pixels
// across, and on a software renderer their vertices are a large part of the frame's cost.
// Parts that cover many pixels (the ground, the field) are drawn faceted instead, lit once
// per face rather than once per pixel, and last, so the parts standing on them hide their
// pixels from the depth test before they are shaded: their pixels are the rest of the cost.
//
// The world is gathered once per frame (Gather) and every camera then draws from that list,
// so two cameras or a model preview cost no second walk of the scene, and gathering reads the
// kept lists of SceneDrawList instead of walking the world.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/desktop/GlCommon.h"
#include "platform/desktop/PrimitiveMeshes.h"
#include "platform/desktop/SceneDrawList.h"

namespace engine {
class World;
class Camera;

class ParticleSystem;
class GameObject;
}  // namespace engine

namespace desktop {

class SceneRenderer {
  public:
    ~SceneRenderer();
    bool Init(bool es, std::string* error);
    // Collects the meshes, particle systems and the light of the world as they are now.
    void Gather(engine::World& world);
    // Draws what camera sees into the bound framebuffer's current viewport (viewportHeight
    // pixels tall); the caller has set the viewport and cleared as the camera asks.
    void DrawCamera(const engine::Camera& camera, float aspect, int viewportHeight);

    // The level of detail for a round part whose cross-section has the given radius in
    // pixels on screen.
    static MeshDetail DetailFor(float radiusPixels);

    int lastDrawCalls() const { return drawCalls_; }
    size_t meshCount() const { return meshes_.size(); }

  private:
    struct MeshItem {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 outlineColor;
        float outlineWidth;
        float roundRadius;   // world radius of the round cross-section (0 for boxes and quads)
        float boundsRadius;  // world radius of a sphere around the whole part
        int shape;
        int layer;
        bool outline;
        bool mirrored;  // negative scale flips the winding
    };
    struct ParticleItem {
        const engine::ParticleSystem* system;
        int layer;
        bool additive;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 extra;  // x = outline width (0 in the body pass)
    };
    enum class Pass { Opaque, Outline, Transparent };
    // Meshes of each shape: the three levels of detail, then the faceted full mesh.
    static constexpr int kFacetedSlot = kDetailCount;
    static constexpr int kSlotCount = kDetailCount + 1;
    struct Group {
        int shape;
        int detail;  // slot: a MeshDetail or kFacetedSlot
        bool mirrored;
        size_t first, count;  // in instances_
    };
    struct ParticleVertex {
        glm::vec2 corner;
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    struct ShapeMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // The uniforms of a lit program (per-pixel or faceted), set once per camera.
    struct LitUniforms {
        struct Frame {
            const glm::mat4& viewProj;
            glm::vec3 lightDirection, lightColor, eye, forward;
            bool orthographic;
        };
        GLint viewProj, lightDir, lightColor, cameraPosition, cameraForward, orthographic;
        static LitUniforms Of(const ShaderProgram& program);
        void Set(const Frame& frame) const;
    };
    // What the current camera sees of each mesh: kHidden, or its slot (level of detail or
    // faceted), with kNoHull added when it is too small on screen for its outline.
    static constexpr uint8_t kHidden = 0xff;
    static constexpr uint8_t kNoHull = 0x80;

    void Classify(const engine::Camera& camera, const glm::mat4& viewProj, int viewportHeight);
    static size_t BucketOf(int shape, int slot, bool mirrored);
    void BuildGroups(Pass pass, std::vector<Group>& out);
    void DrawGroups(const std::vector<Group>& groups, bool lit);
    void EnsureParticleIndices(size_t dots);
    void DrawParticles(const engine::Camera& camera, const glm::mat4& view, const glm::mat4& viewProj);

    ShaderProgram meshProgram_, facetProgram_, hullProgram_, particleProgram_;
    LitUniforms meshUniforms_{}, facetUniforms_{};
    GLint uHullViewProj_ = -1;
    GLint uParticleViewProj_ = -1, uCameraRight_ = -1, uCameraUp_ = -1;
    std::array<std::array<ShapeMesh, kSlotCount>, kPrimitiveCount> shapes_{};
    StreamBuffer instanceBuffer_, particleBuffer_;
    GLuint particleVao_ = 0, particleIndices_ = 0;
    size_t particleIndexDots_ = 0;  // dots the index buffer holds

    SceneDrawList drawList_;
    std::vector<MeshItem> meshes_;
    std::vector<ParticleItem> particleSystems_;
    bool haveLight_ = false;
    glm::vec3 lightDirection_{0.35f, -0.85f, 0.4f};
    glm::vec3 lightColor_{1.0f};
    std::vector<uint8_t> detail_;  // per mesh, for the current camera
    std::vector<float> pixels_;    // per mesh: radius of its bounds on screen
    std::vector<uint32_t> late_;   // the faceted meshes of a pass, smallest first
    std::vector<size_t> bucketStart_;
    std::vector<Instance> instances_;
    std::vector<ParticleVertex> particles_;  // four corners per dot
    std::vector<Group> opaque_, outlines_, transparent_;
    int drawCalls_ = 0;
};

}  // namespace desktop
