// Draws the 3D part of a frame for one camera: the toon-shaded primitives of every mesh
// renderer the camera sees (one instanced draw per shape, level of detail and pass, with dark
// inverted-hull outlines where asked) and every live particle as a camera-facing soft dot
// (one draw per blend mode).
//
// Parts outside the camera's view are left out before any vertex work, and round parts that
// cover few pixels are drawn with fewer sides: a battle's actors are mostly a few pixels
// across, and on a software renderer their vertices are the cost of the frame.
//
// The world is gathered once per frame (Gather) and every camera then draws from that list,
// so two cameras or a model preview cost no second walk of the scene.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/desktop/GlCommon.h"
#include "platform/desktop/PrimitiveMeshes.h"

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
    struct Group {
        int shape;
        int detail;
        bool mirrored;
        size_t first, count;  // in instances_
    };
    struct ParticleInstance {
        glm::vec4 positionSize;
        glm::vec4 color;
    };
    struct ShapeMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // What the current camera sees of each mesh: kHidden, or its level of detail, with
    // kNoHull added when it is too small on screen for its outline.
    static constexpr uint8_t kHidden = 0xff;
    static constexpr uint8_t kNoHull = 0x80;

    void Visit(engine::GameObject* object, const glm::mat4& parent);
    void Classify(const engine::Camera& camera, const glm::mat4& viewProj, int viewportHeight);
    void BuildGroups(Pass pass, std::vector<Group>& out);
    void DrawGroups(const std::vector<Group>& groups);
    void DrawParticles(const engine::Camera& camera, const glm::mat4& view, const glm::mat4& viewProj);

    ShaderProgram meshProgram_, hullProgram_, particleProgram_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uHullViewProj_ = -1;
    GLint uCameraPosition_ = -1, uCameraForward_ = -1, uOrthographic_ = -1;
    GLint uParticleViewProj_ = -1, uCameraRight_ = -1, uCameraUp_ = -1;
    std::array<std::array<ShapeMesh, kDetailCount>, kPrimitiveCount> shapes_{};
    StreamBuffer instanceBuffer_, particleBuffer_;
    GLuint particleVao_ = 0, particleCorners_ = 0;

    std::vector<MeshItem> meshes_;
    std::vector<ParticleItem> particleSystems_;
    bool haveLight_ = false;
    glm::vec3 lightDirection_{0.35f, -0.85f, 0.4f};
    glm::vec3 lightColor_{1.0f};
    std::vector<uint8_t> detail_;  // per mesh, for the current camera
    std::vector<size_t> bucketStart_;
    std::vector<Instance> instances_;
    std::vector<ParticleInstance> particles_;
    std::vector<Group> opaque_, outlines_, transparent_;
    int drawCalls_ = 0;
};

}  // namespace desktop
