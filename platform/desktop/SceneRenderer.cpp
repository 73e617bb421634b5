// Instanced toon meshes, outlines and particles for one camera at a time.
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace desktop {
namespace {

// Flat colour in two or three light bands: lit, half-lit and shade, with a floor of ambient
// so the shaded side keeps its hue (toy plastic, not realism).
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The inverted hull: the part pushed out along its smoothed normals by the outline width, in
// one flat colour. A program of its own, so the body pass does none of this arithmetic and
// the hull carries no lighting inputs.
constexpr const char* kHullVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aSmoothNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aExtra;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals go through the inverse transpose of rotation * scale: divide by the squared
    // scale.
    mat3 m = mat3(model);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    world.xyz += normalize(m * (aSmoothNormal / s2)) * aExtra.x;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// One colour per part (the hull) or per face (faceted parts), never interpolated.
constexpr const char* kFlatFragment = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Faceted parts light each face once, at its vertices, with the same bands as the
// per-pixel shader: the normal goes through the cofactors of the model matrix (the inverse
// transpose up to scale, exact under any scale or shear) and is turned towards the viewer.
// A face is flat, so every vertex of it finds the same side and the same band.
constexpr const char* kFacetVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aFaceNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uOrthographic;
flat out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactors * aFaceNormal);
    vec3 toViewer = uOrthographic == 1 ? -uCameraForward : uCameraPosition - world.xyz;
    if (dot(n, toViewer) < 0.0) n = -n;
    float ndl = dot(n, -uLightDir);
    float band = ndl > 0.45 ? 1.0 : (ndl > 0.0 ? 0.84 : 0.68);
    vColor = vec4(min(aColor.rgb * band * uLightColor, vec3(1.0)), aColor.a);
    gl_Position = uViewProj * world;
}
)";

// The face normal from the slope of the surface, turned towards the viewer (the visible side
// of a face always faces the camera), gives flat faces from shared vertices.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uOrthographic;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toViewer = uOrthographic == 1 ? -uCameraForward : uCameraPosition - vWorld;
    if (dot(n, toViewer) < 0.0) n = -n;
    float ndl = dot(n, -uLightDir);
    float band = ndl > 0.45 ? 1.0 : (ndl > 0.0 ? 0.84 : 0.68);
    fragColor = vec4(min(vColor.rgb * band * uLightColor, vec3(1.0)), vColor.a);
}
)";

constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Particles write no depth, so a fully transparent corner blends to nothing either way; no
// discard lets the depth test run before the shader for dots behind the models.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.0, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// A dot's corners, in the order of a triangle strip over them.
constexpr glm::vec2 kParticleCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};

bool Transparent(const glm::vec4& c) {
    return c.a < 0.999f;
}

// Parts smaller than this on screen (radius in pixels) are drawn without their outline hull:
// at that size the rim would be all there is of them.
constexpr float kOutlineMinPixels = 1.0f;

// Opaque parts at full detail this large on screen (radius in pixels) are drawn faceted: the
// ground, the field and the larger scenery, whose pixels are most of a frame's fill. Below
// this the extra vertices cost more than the per-pixel lighting they save.
constexpr float kFacetedMinPixels = 20.0f;

// Spheres around a part: the round cross-section (what shows its sides) and the whole part,
// from the lengths of its scaled axes. Unit shapes: box and quad of side 1, sphere of
// diameter 1, lathe shapes of diameter 1 and height 2.
void PartRadii(engine::PrimitiveShape shape, const glm::mat4& m, float& round, float& bounds) {
    const float x = glm::length(glm::vec3(m[0])), y = glm::length(glm::vec3(m[1]));
    const float z = glm::length(glm::vec3(m[2]));
    using engine::PrimitiveShape;
    switch (shape) {
        case PrimitiveShape::Box:
            round = 0;
            bounds = 0.5f * std::sqrt(x * x + y * y + z * z);
            return;
        case PrimitiveShape::Quad:
            round = 0;
            bounds = 0.5f * std::sqrt(x * x + y * y);
            return;
        case PrimitiveShape::Sphere:
            round = bounds = 0.5f * std::max({x, y, z});
            return;
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cone:
            round = 0.5f * std::max(x, z);
            bounds = std::sqrt(round * round + y * y);
            return;
    }
    round = bounds = 0.5f * std::max({x, y, z});
}

// The six planes of a view-projection, pointing inwards, normalised so that a point's
// distance to them is in world units.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& vp) {
    const glm::vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]}, r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
    const glm::vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]}, r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
    std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0) p /= length;
    }
    return planes;
}

bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& details : shapes_)
        for (ShapeMesh& s : details) {
            if (s.vbo) glDeleteBuffers(1, &s.vbo);
            if (s.ibo) glDeleteBuffers(1, &s.ibo);
            if (s.vao) glDeleteVertexArrays(1, &s.vao);
        }
    if (particleIndices_) glDeleteBuffers(1, &particleIndices_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool SceneRenderer::Init(bool es, std::string* error) {
    if (!meshProgram_.Build(es, "toon", kMeshVertex, kMeshFragment, error)) return false;
    if (!facetProgram_.Build(es, "faceted toon", kFacetVertex, kFlatFragment, error)) return false;
    if (!hullProgram_.Build(es, "outline", kHullVertex, kFlatFragment, error)) return false;
    if (!particleProgram_.Build(es, "particles", kParticleVertex, kParticleFragment, error)) return false;
    meshUniforms_ = LitUniforms::Of(meshProgram_);
    facetUniforms_ = LitUniforms::Of(facetProgram_);
    uHullViewProj_ = hullProgram_.Uniform("uViewProj");
    uParticleViewProj_ = particleProgram_.Uniform("uViewProj");
    uCameraRight_ = particleProgram_.Uniform("uCameraRight");
    uCameraUp_ = particleProgram_.Uniform("uCameraUp");

    instanceBuffer_.Create(GL_ARRAY_BUFFER);
    particleBuffer_.Create(GL_ARRAY_BUFFER);
    for (int i = 0; i < kPrimitiveCount; ++i)
        for (int d = 0; d < kSlotCount; ++d) {
            const auto shape = static_cast<engine::PrimitiveShape>(i);
            const PrimitiveMesh mesh = d == kFacetedSlot ? Faceted(BuildPrimitive(shape, MeshDetail::Full))
                                                         : BuildPrimitive(shape, static_cast<MeshDetail>(d));
            ShapeMesh& s = shapes_[static_cast<size_t>(i)][static_cast<size_t>(d)];
            glGenVertexArrays(1, &s.vao);
            glBindVertexArray(s.vao);
            glGenBuffers(1, &s.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &s.ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)), mesh.indices.data(),
                         GL_STATIC_DRAW);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            for (GLuint a = 3; a <= 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            s.indexCount = static_cast<GLsizei>(mesh.indices.size());
        }
    // Particles go four corners each into one vertex stream, drawn as plain triangles: the
    // software renderer's front end takes each instance of an instanced draw on its own, and
    // a crowd's hits make thousands of dots.
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id());
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, positionSize)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glGenBuffers(1, &particleIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Gather(engine::World& world) {
    meshes_.clear();
    particleSystems_.clear();
    haveLight_ = false;
    // Without a light the scene still reads: a soft key light from the upper left front.
    lightDirection_ = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
    lightColor_ = glm::vec3(1.0f);
    drawList_.ForEachShown(world, [&](const SceneDrawList::Drawable& d) {
        engine::Component* c = d.component;
        const engine::GameObject* object = c->gameObject;
        switch (d.kind) {
            case SceneDrawList::Drawable::Mesh: {
                const auto* mesh = static_cast<const engine::MeshRenderer*>(c);
                const glm::mat4 world = object->transform->localToWorldMatrix();
                MeshItem item{world,
                              mesh->color,
                              mesh->outlineColor,
                              mesh->outlineWidth,
                              0,
                              0,
                              static_cast<int>(mesh->shape),
                              object->layer,
                              mesh->drawsOutline(),
                              glm::determinant(glm::mat3(world)) < 0};
                PartRadii(mesh->shape, world, item.roundRadius, item.boundsRadius);
                meshes_.push_back(item);
                break;
            }
            case SceneDrawList::Drawable::Particles: {
                const auto* particles = static_cast<const engine::ParticleSystem*>(c);
                if (particles->particleCount() > 0)
                    particleSystems_.push_back({particles, object->layer, particles->params.additive});
                break;
            }
            case SceneDrawList::Drawable::Light: {
                const auto* light = static_cast<const engine::Light*>(c);
                if (!haveLight_ && light->type == engine::LightType::Directional) {
                    haveLight_ = true;
                    const glm::mat4 world = object->transform->localToWorldMatrix();
                    lightDirection_ = glm::normalize(glm::mat3(world) * glm::vec3(0, 0, 1));
                    lightColor_ = light->color * light->intensity;
                }
                break;
            }
        }
    });
}

MeshDetail SceneRenderer::DetailFor(float radiusPixels) {
    // Ten sides show their corners only on parts tens of pixels across; below about ten
    // pixels six sides look the same as ten.
    if (radiusPixels >= 14.0f) return MeshDetail::Full;
    if (radiusPixels >= 5.0f) return MeshDetail::Reduced;
    return MeshDetail::Low;
}

// Decides, for the current camera, which meshes it sees and at which detail.
void SceneRenderer::Classify(const engine::Camera& camera, const glm::mat4& viewProj, int viewportHeight) {
    const auto planes = FrustumPlanes(viewProj);
    const glm::vec3 eye = camera.transform->position(), forward = camera.transform->forward();
    // Pixels per world unit at unit distance (perspective) or anywhere (orthographic).
    const float height = static_cast<float>(std::max(viewportHeight, 1));
    const float pixelsPerUnit =
        camera.orthographic
            ? height / (2.0f * std::max(camera.orthographicSize, 1e-4f))
            : height / (2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f));
    const float nearest = std::max(camera.nearClipPlane, 1e-3f);
    detail_.resize(meshes_.size());
    pixels_.resize(meshes_.size());
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const MeshItem& m = meshes_[i];
        const glm::vec3 centre(m.model[3]);
        if (!camera.CullsLayer(m.layer) || OutsideFrustum(planes, centre, m.boundsRadius)) {
            detail_[i] = kHidden;
            continue;
        }
        const float distance =
            camera.orthographic ? 1.0f : std::max(glm::dot(centre - eye, forward), nearest);
        const float scale = pixelsPerUnit / distance;
        pixels_[i] = m.boundsRadius * scale;
        const MeshDetail detail = m.roundRadius > 0 ? DetailFor(m.roundRadius * scale) : MeshDetail::Full;
        detail_[i] = detail == MeshDetail::Full && pixels_[i] >= kFacetedMinPixels
                         ? kFacetedSlot
                         : static_cast<uint8_t>(detail);
        if (m.outline && pixels_[i] < kOutlineMinPixels) detail_[i] |= kNoHull;
    }
}

// Runs of one slot, shape and winding; the faceted runs come after all the others.
size_t SceneRenderer::BucketOf(int shape, int slot, bool mirrored) {
    const size_t run = slot == kFacetedSlot ? static_cast<size_t>(kPrimitiveCount * kDetailCount + shape)
                                            : static_cast<size_t>(shape * kDetailCount + slot);
    return run * 2 + (mirrored ? 1 : 0);
}

// Instances of one pass that the camera sees, in runs of one shape, detail and winding.
// Faceted parts are drawn last and smallest first: they are the ground and what lies on it,
// so the depth test spares the pixels of the larger ones that the others cover.
void SceneRenderer::BuildGroups(Pass pass, std::vector<Group>& out) {
    out.clear();
    constexpr size_t kBuckets = kPrimitiveCount * kSlotCount * 2;
    auto wanted = [pass](const MeshItem& m, uint8_t seen) {
        if (seen == kHidden) return false;
        switch (pass) {
            case Pass::Opaque:
                return !Transparent(m.color);
            case Pass::Outline:
                return m.outline && !Transparent(m.color) && m.outlineWidth > 0 && !(seen & kNoHull);
            case Pass::Transparent:
                return Transparent(m.color) && m.color.a > 0.001f;
        }
        return false;
    };
    // Hulls push along the shared vertices' smoothed normals, and blended parts keep the
    // per-pixel lighting, so both draw faceted parts from the full mesh.
    auto slotOf = [pass](uint8_t seen) {
        const int slot = seen & ~kNoHull & 0xff;
        return slot == kFacetedSlot && pass != Pass::Opaque ? static_cast<int>(MeshDetail::Full) : slot;
    };
    auto bucketOf = [&](size_t i) {
        return BucketOf(meshes_[i].shape, slotOf(detail_[i]), meshes_[i].mirrored);
    };
    bucketStart_.assign(kBuckets + 1, 0);
    late_.clear();
    for (size_t i = 0; i < meshes_.size(); ++i) {
        if (!wanted(meshes_[i], detail_[i])) continue;
        ++bucketStart_[bucketOf(i) + 1];
        if (slotOf(detail_[i]) == kFacetedSlot) late_.push_back(static_cast<uint32_t>(i));
    }
    const size_t base = instances_.size();
    for (size_t b = 0; b < kBuckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    instances_.resize(base + bucketStart_[kBuckets]);
    for (size_t b = 0; b < kBuckets; ++b) {
        if (bucketStart_[b + 1] == bucketStart_[b]) continue;
        const size_t run = b / 2;
        const bool faceted = run >= static_cast<size_t>(kPrimitiveCount * kDetailCount);
        const int shape =
            static_cast<int>(faceted ? run - kPrimitiveCount * kDetailCount : run / kDetailCount);
        const int slot = faceted ? kFacetedSlot : static_cast<int>(run % kDetailCount);
        out.push_back(
            {shape, slot, (b % 2) == 1, base + bucketStart_[b], bucketStart_[b + 1] - bucketStart_[b]});
    }
    auto fill = [&](size_t i) {
        const MeshItem& m = meshes_[i];
        Instance& slot = instances_[base + bucketStart_[bucketOf(i)]++];
        if (pass == Pass::Outline)
            slot = {m.model, m.outlineColor, {m.outlineWidth, 0, 0, 0}};
        else
            slot = {m.model, m.color, {0, 0, 0, 0}};
    };
    // Each run in mesh order (the order the scene lists them), the faceted ones by size.
    for (size_t i = 0; i < meshes_.size(); ++i)
        if (wanted(meshes_[i], detail_[i]) && slotOf(detail_[i]) != kFacetedSlot) fill(i);
    std::stable_sort(late_.begin(), late_.end(),
                     [this](uint32_t a, uint32_t b) { return pixels_[a] < pixels_[b]; });
    for (uint32_t i : late_) fill(i);
}

void SceneRenderer::LitUniforms::Set(const Frame& f) const {
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniform3fv(lightDir, 1, &f.lightDirection[0]);
    glUniform3fv(lightColor, 1, &f.lightColor[0]);
    glUniform3fv(cameraPosition, 1, &f.eye[0]);
    glUniform3fv(cameraForward, 1, &f.forward[0]);
    glUniform1i(orthographic, f.orthographic ? 1 : 0);
}

SceneRenderer::LitUniforms SceneRenderer::LitUniforms::Of(const ShaderProgram& p) {
    return {p.Uniform("uViewProj"),       p.Uniform("uLightDir"),      p.Uniform("uLightColor"),
            p.Uniform("uCameraPosition"), p.Uniform("uCameraForward"), p.Uniform("uOrthographic")};
}

// Lit passes switch to the faceted program for the faceted runs (the program in use is the
// per-pixel one when they start); the hull pass keeps its own.
void SceneRenderer::DrawGroups(const std::vector<Group>& groups, bool lit) {
    const GLsizei stride = sizeof(Instance);
    bool faceted = false;
    for (const Group& g : groups) {
        if (lit && (g.detail == kFacetedSlot) != faceted) {
            faceted = !faceted;
            (faceted ? facetProgram_ : meshProgram_).Use();
        }
        const ShapeMesh& s = shapes_[static_cast<size_t>(g.shape)][static_cast<size_t>(g.detail)];
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
        // GL 3.3 has no base instance, so the per-instance pointers move to the run instead.
        const size_t base = g.first * sizeof(Instance);
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + a * sizeof(glm::vec4)));
        // A flat quad shows from both sides (ground shadows, cards).
        if (g.shape == static_cast<int>(engine::PrimitiveShape::Quad)) glDisable(GL_CULL_FACE);
        glFrontFace(g.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(g.count));
        if (g.shape == static_cast<int>(engine::PrimitiveShape::Quad)) glEnable(GL_CULL_FACE);
        ++drawCalls_;
    }
    if (faceted) meshProgram_.Use();
}

void SceneRenderer::DrawCamera(const engine::Camera& camera, float aspect, int viewportHeight) {
    drawCalls_ = 0;
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * view;

    Classify(camera, viewProj, viewportHeight);
    instances_.clear();
    BuildGroups(Pass::Opaque, opaque_);
    BuildGroups(Pass::Outline, outlines_);
    BuildGroups(Pass::Transparent, transparent_);
    if (!instances_.empty()) {
        instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
        const LitUniforms::Frame frame{viewProj,
                                       lightDirection_,
                                       lightColor_,
                                       camera.transform->position(),
                                       camera.transform->forward(),
                                       camera.orthographic};
        facetProgram_.Use();
        facetUniforms_.Set(frame);
        meshProgram_.Use();
        meshUniforms_.Set(frame);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        // Our meshes wind counter-clockwise seen from outside in a right-handed reading; the
        // left-handed view turns that into clockwise on screen.
        glCullFace(GL_BACK);
        DrawGroups(opaque_, true);
        if (!outlines_.empty()) {
            // The inverted hull: the pushed-out back faces show as a dark rim around the body.
            hullProgram_.Use();
            glUniformMatrix4fv(uHullViewProj_, 1, GL_FALSE, &viewProj[0][0]);
            glCullFace(GL_FRONT);
            DrawGroups(outlines_, false);
            glCullFace(GL_BACK);
            meshProgram_.Use();
        }
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawGroups(transparent_, true);
        glDepthMask(GL_TRUE);
    }
    DrawParticles(camera, view, viewProj);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// The two triangles of every dot, in the order a strip over its corners makes them.
void SceneRenderer::EnsureParticleIndices(size_t dots) {
    if (dots <= particleIndexDots_) return;
    const size_t want = std::max(dots, particleIndexDots_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(want * 6);
    for (uint32_t d = 0; d < want; ++d) {
        const uint32_t v = d * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    particleIndexDots_ = want;
}

void SceneRenderer::DrawParticles(const engine::Camera& camera, const glm::mat4& view,
                                  const glm::mat4& viewProj) {
    particles_.clear();
    size_t alphaCount = 0;
    for (bool additive : {false, true}) {
        for (const ParticleItem& item : particleSystems_) {
            if (item.additive != additive || !camera.CullsLayer(item.layer)) continue;
            for (const engine::Particle& p : item.system->particles())
                if (p.color.a > 0.001f && p.size > 0) {
                    const glm::vec4 positionSize(p.position, p.size);
                    for (const glm::vec2& corner : kParticleCorners)
                        particles_.push_back({corner, positionSize, p.color});
                }
        }
        if (!additive) alphaCount = particles_.size();
    }
    if (particles_.empty()) return;
    particleBuffer_.Upload(particles_.data(), particles_.size() * sizeof(ParticleVertex));
    particleProgram_.Use();
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
    glUniform3fv(uCameraRight_, 1, &right[0]);
    glUniform3fv(uCameraUp_, 1, &up[0]);
    glBindVertexArray(particleVao_);
    EnsureParticleIndices(particles_.size() / 4);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    auto draw = [&](size_t first, size_t count) {
        if (count == 0) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++drawCalls_;
    };
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(0, alphaCount / 4);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(alphaCount / 4, particles_.size() / 4 - alphaCount / 4);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace desktop
