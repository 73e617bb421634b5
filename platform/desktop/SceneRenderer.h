// Draws the 3D part of a frame for one camera: the toon-shaded primitives of every mesh
// renderer the camera sees (one instanced draw per shape and pass, with dark inverted-hull
// outlines where asked) and every live particle as a camera-facing soft dot (one draw per
// blend mode).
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
    // Draws what camera sees into the bound framebuffer's current viewport; the caller has
    // set the viewport and cleared as the camera asks.
    void DrawCamera(const engine::Camera& camera, float aspect);

    int lastDrawCalls() const { return drawCalls_; }
    size_t meshCount() const { return meshes_.size(); }

  private:
    struct MeshItem {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 outlineColor;
        float outlineWidth;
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
    struct Group {
        int shape;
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

    void Visit(engine::GameObject* object, const glm::mat4& parent);
    void BuildGroups(const engine::Camera& camera, bool transparent, bool outlines, std::vector<Group>& out);
    void DrawGroups(const std::vector<Group>& groups);
    void DrawParticles(const engine::Camera& camera, const glm::mat4& view, const glm::mat4& viewProj);

    ShaderProgram meshProgram_, particleProgram_;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uUnlit_ = -1;
    GLint uCameraPosition_ = -1, uCameraForward_ = -1, uOrthographic_ = -1;
    GLint uParticleViewProj_ = -1, uCameraRight_ = -1, uCameraUp_ = -1;
    std::array<ShapeMesh, kPrimitiveCount> shapes_{};
    StreamBuffer instanceBuffer_, particleBuffer_;
    GLuint particleVao_ = 0, particleCorners_ = 0;

    std::vector<MeshItem> meshes_;
    std::vector<ParticleItem> particleSystems_;
    bool haveLight_ = false;
    glm::vec3 lightDirection_{0.35f, -0.85f, 0.4f};
    glm::vec3 lightColor_{1.0f};
    std::vector<Instance> instances_;
    std::vector<ParticleInstance> particles_;
    std::vector<Group> opaque_, outlines_, transparent_;
    int drawCalls_ = 0;
};

}  // namespace desktop
