// Camera projection, picking and the list of enabled cameras.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Lanes.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Enabled cameras of every world, in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

unsigned long long g_cameraSequence = 0;

void Unlist(Camera* camera) {
    std::erase(EnabledCameras(), camera);
}

}  // namespace

void Camera::OnEnable() {
    // Zero means never enabled. The number is given once and kept, so a camera that is disabled
    // and enabled again moves to the end of the list but keeps its rank.
    if (order_ == 0) order_ = ++g_cameraSequence;
    if (std::find(EnabledCameras().begin(), EnabledCameras().end(), this) == EnabledCameras().end()) {
        EnabledCameras().push_back(this);
        ++listChanges_;
    }
}

void Camera::OnDisable() {
    Unlist(this);
    ++listChanges_;
}

Camera::~Camera() {
    // Runs even if OnDisable already did, since erasing an absent pointer changes nothing. The
    // list must not keep a dangling pointer, and the bump below makes FindMain drop a cached one.
    Unlist(this);
    ++listChanges_;
}

void Camera::Render() {
    ++renderCount_;
    if (IRenderer* renderer = world().services().renderer) renderer->RenderCamera(world(), *this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* current = World::CurrentOrNull();
    for (Camera* c : EnabledCameras())
        if (current && &c->world() == current && c->isActiveAndEnabled() && !c->destroying())
            out.push_back(c);
    // Lower depth comes first; equal depths fall back to the order of first enabling.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->order_ < b->order_;
    });
    return out;
}

Camera* Camera::FindMain(const World* current) {
    if (!current) return nullptr;
    MainCameraCache& cache = mainCamera_;
    // The list count must be compared before the cached pointers are followed: the destructor
    // bumps it, so an equal count means those cameras still exist. A cached null is a valid answer
    // too, and stands until a rival gains the tag.
    if (cache.world == current && cache.listChanges == listChanges_ &&
        cache.activityChanges == current->activityChanges() &&
        (!cache.main || (!cache.main->destroying() && TaggedMain(cache.main))) &&
        std::none_of(cache.rivals.begin(), cache.rivals.end(), TaggedMain))
        return cache.main;

    Camera* best = nullptr;
    for (Camera* c : EnabledCameras()) {
        if (!TaggedMain(c) || c->destroying()) continue;
        if (&c->world() != current || !c->isActiveAndEnabled()) continue;
        // The lowest order_ wins, not the list position. If cameras 1 and 2 are both tagged and 1
        // is re-enabled, the list reads 2, 1 but 1 is still chosen.
        if (!best || c->order_ < best->order_) best = c;
    }
    // Rivals are the cameras that would win if they were tagged. With orders 1, 2 and 3 and only 2
    // tagged, camera 1 is a rival and 3 is not; with none tagged, all three are.
    cache.rivals.clear();
    for (Camera* c : EnabledCameras())
        if (c != best && (!best || c->order_ < best->order_) && !c->destroying() && &c->world() == current &&
            c->isActiveAndEnabled())
            cache.rivals.push_back(c);
    cache.listChanges = listChanges_;
    cache.world = current;
    cache.activityChanges = current->activityChanges();
    cache.main = best;
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    glm::vec3 eye = transform->position();
    glm::quat r = transform->rotation();
    return glm::lookAtLH(eye, eye + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    if (orthographic) {
        // A size of 5 at aspect 2 gives h = 5 and w = 10, a view 20 units wide and 10 high.
        float h = orthographicSize, w = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

namespace {

// Normalised device x/y (-1..1 across the viewport) of a screen pixel, and back.
glm::vec2 ScreenToNdc(glm::vec2 p, glm::vec2 screen, const Rect& vp) {
    // On an 800 by 600 screen with a full viewport, pixel (600, 300) becomes (0.75, 0.5) and then
    // (0.5, 0). Screen and viewport sizes must not be zero.
    glm::vec2 inViewport{(p.x / screen.x - vp.x) / vp.width, (p.y / screen.y - vp.y) / vp.height};
    return inViewport * 2.0f - 1.0f;
}

glm::vec2 NdcToScreen(glm::vec2 ndc, glm::vec2 screen, const Rect& vp) {
    glm::vec2 inViewport = ndc * 0.5f + 0.5f;
    return {(vp.x + inViewport.x * vp.width) * screen.x, (vp.y + inViewport.y * vp.height) * screen.y};
}

}  // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    return Projection(screen).WorldToScreenPoint(world);
}

ScreenProjection Camera::Projection(glm::vec2 screen) const {
    // The matrices are computed here and held by value, so later camera movement does not reach a
    // projection already taken.
    return {ViewMatrix(), ProjectionMatrix(aspect()), screen, rect};
}

namespace {

// m * v as GLM works it out, (m0 x + m1 y) + (m2 z + m3 w), the four rows at once: lane by
// lane the same products and sums, so the same bits.
Lanes Times(const glm::mat4& m, float x, float y, float z, float w) {
    Lanes c[4];
    // GLM stores matrices by column, so each lane group receives one column.
    std::memcpy(c, &m, sizeof c);
    return (c[0] * x + c[1] * y) + (c[2] * z + c[3] * w);
}

}  // namespace

// Every hit-point bar of every frame goes through here.
glm::vec3 ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
    const Lanes eye = Times(view, world.x, world.y, world.z, 1.0f);
    const Lanes clip4 = Times(projection, eye[0], eye[1], eye[2], eye[3]);
    const glm::vec4 clip{clip4[0], clip4[1], clip4[2], clip4[3]};
    // Avoids dividing by zero for points level with the eye. A negative w is kept, so points
    // behind a perspective camera come out mirrored, and callers need the returned z to tell them
    // apart.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 screenXY = NdcToScreen(glm::vec2(clip) / w, screen, rect);
    return {screenXY, eye[2]};
}

Ray Camera::ScreenPointToRay(glm::vec2 point, glm::vec2 screen) const {
    glm::vec2 ndc = ScreenToNdc(point, screen, rect);
    glm::mat4 inverse = glm::inverse(ProjectionMatrix(aspect()) * ViewMatrix());
    // Depth -1 is the near plane and 1 the far plane, matching the NO projections above.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse of a perspective matrix leaves w other than 1, so both points need this divide.
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return Ray(a, b - a);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& point, glm::vec2 screen) const {
    glm::vec2 ndc = ScreenToNdc(glm::vec2(point), screen, rect);
    // Half the visible height at distance z. With a 60 degree field of view and z = 10 it is
    // tan(30°) * 10, about 5.77; an orthographic view has the same height at every distance.
    float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * point.z;
    glm::vec3 eye{ndc.x * halfHeight * aspect(), ndc.y * halfHeight, point.z};
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(eye, 1.0f));
}

}  // namespace engine
