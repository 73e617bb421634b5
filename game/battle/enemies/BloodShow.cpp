// Hit-point bars.
#include "game/battle/enemies/BloodShow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/WorldFwd.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Sys.h"

namespace {

// How many times the projection below has been worked out: a bar placed under the same one
// at the same point would land where it already is.
uint64_t projectionsMade = 0;

// What the main camera's projection is made from, compared as raw bits (a zero that changed
// its sign is a change too): no padding, so equal keys are equal bytes.
struct ProjectionKey {
    const engine::Camera* camera;
    glm::vec3 position;
    glm::quat rotation;
    float fieldOfView, aspect, nearPlane, farPlane, size, orthographic;
    glm::vec2 screen;
    engine::Rect rect;
    uint32_t unused;  // rounds the key to whole 8-byte words
};
static_assert(sizeof(ProjectionKey) == 8 + 12 + 16 + 6 * 4 + 8 + 16 + 4);

// Word by word, for a key compared by every bar of every frame.
bool SameBits(const ProjectionKey& a, const ProjectionKey& b) {
    constexpr size_t kWords = sizeof(ProjectionKey) / sizeof(uint64_t);
    uint64_t wa[kWords], wb[kWords];
    std::memcpy(wa, &a, sizeof wa);
    std::memcpy(wb, &b, sizeof wb);
    uint64_t differ = 0;
    for (size_t i = 0; i < kWords; ++i) differ |= wa[i] ^ wb[i];
    return differ == 0;
}

// The main camera's projection, worked out again only when the camera or the screen changed:
// the bars of a frame share it.
const engine::ScreenProjection& ProjectionOf(const engine::Camera& camera) {
    static ProjectionKey made{};
    static engine::ScreenProjection projection;
    const glm::vec2 screen = camera.screenSize();
    const ProjectionKey now{&camera,
                            camera.transform->position(),
                            camera.transform->rotation(),
                            camera.fieldOfView,
                            camera.aspect(),
                            camera.nearClipPlane,
                            camera.farClipPlane,
                            camera.orthographicSize,
                            camera.orthographic ? 1.0f : 0.0f,
                            screen,
                            camera.rect,
                            0};
    if (!SameBits(now, made)) {
        projection = camera.Projection(screen);
        made = now;
        ++projectionsMade;
    }
    return projection;
}

}  // namespace

int BloodShow::LevelFor(int hp, int average) {
    const long long avg = average, v = hp;
    if (v <= avg) return 0;
    if (v < 2 * avg) return 1;
    if (v < 5 * avg) return 2;
    if (v < 10 * avg) return 3;
    return 4;
}

int BloodShow::BackWidthFor(int length) const {
    const int last = static_cast<int>(groundBackWidth.size()) - 1;
    return groundBackWidth[static_cast<size_t>(std::clamp(length, 0, last))];
}

void BloodShow::ShowBlood(int HP) {
    if (HP <= 0) return;
    Sys& sys = Sys::Instance();
    hpBackNum = LevelFor(HP, sys.averangeHp);
    showHPStr = sys.NumToString(std::to_string(HP));
    strLength = static_cast<int>(showHPStr.size());
    if (engine::Image* image = bloodImage.get()) {
        image->sprite = hpBackground[static_cast<size_t>(hpBackNum)];
        const auto side = static_cast<float>(BackWidthFor(strLength));
        if (auto* rect = dynamic_cast<engine::RectTransform*>(image->transform))
            rect->SetSizeDelta({side, side});
    }
    if (engine::Text* text = bloodText.get()) text->text = showHPStr;
}

void BloodShow::AttachToCanvas() {
    engine::Image* image = bloodImage.get();
    if (!image) return;
    if (!widgets_) {
        widgets_ = image->gameObject;
        widgetsRect_ = dynamic_cast<engine::RectTransform*>(image->gameObject->transform);
    }
    // One look-up per scene: the canvas goes with its scene and is found again in the next.
    static engine::Ref<engine::GameObject> barCanvas;
    if (!barCanvas) barCanvas = engine::GameObject::Find(kCanvasName);
    engine::GameObject* canvas = barCanvas.get();
    if (canvas && image->transform->parent() != canvas->transform)
        image->transform->SetParent(canvas->transform, false);
}

void BloodShow::OnEnable() {
    AttachToCanvas();
    if (engine::GameObject* w = widgets_.get()) w->SetActive(true);
    LateUpdate();
}

void BloodShow::OnDisable() {
    placed_.valid = false;
    if (engine::GameObject* w = widgets_.get()) w->SetActive(false);
}

void BloodShow::OnDestroy() {
    if (engine::GameObject* w = widgets_.get()) engine::Destroy(w);
}

void BloodShow::LateUpdate() {
    engine::GameObject* w = widgets_.get();
    engine::Camera* camera = engine::Camera::main();
    if (!w || !camera) return;
    engine::RectTransform* rect = widgetsRect_.get();
    if (!rect) return;
    const engine::ScreenProjection& projection = ProjectionOf(*camera);
    const glm::vec3 at = transform->position();
    // Between physics steps enemies stand still: a bar already where this point projects
    // stays as it is.
    const glm::vec3 local = rect->localPosition();
    const bool unchanged = placed_.valid && placed_.projection == projectionsMade &&
                           std::memcmp(&placed_.world, &at, sizeof at) == 0 &&
                           placed_.widgets == w->handle() && w->activeSelf() == placed_.inFront &&
                           rect->anchorMin == glm::vec2(0) && rect->anchorMax == glm::vec2(0) &&
                           std::memcmp(&placed_.local, &local, sizeof local) == 0;
    if (unchanged) return;
    const glm::vec3 screen = projection.WorldToScreenPoint(at);
    const bool inFront = screen.z > 0;
    if (w->activeSelf() != inFront) w->SetActive(inFront);
    if (rect->anchorMin != glm::vec2(0) || rect->anchorMax != glm::vec2(0)) rect->SetAnchors({0, 0});
    rect->SetAnchoredPosition({screen.x, screen.y});
    placed_ = {true, projectionsMade, at, w->handle(), inFront, rect->localPosition()};
}
