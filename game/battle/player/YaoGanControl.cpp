// The battle's floating joystick.
#include "game/battle/player/YaoGanControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

// Turns a dragging thumb or the direction keys into cardir, a unit vector on the ground plane, and
// isturn, which says whether it counts. Drag events move the knob and set both; Update then reads
// the keys, unless a thumb is down, and slides the base after a thumb that has gone too far. Other
// code reaches the stick through Instance, which is set in Start.
engine::Ref<YaoGanControl> YaoGanControl::Instance;

namespace {

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void YaoGanControl::OnEnable() {
    engine::Input::SetMultiTouchEnabled(true);
}

void YaoGanControl::Start() {
    if (!Instance) Instance = this;
    if (yaoGanTouch) moveBackPos = yaoGanTouch->position();
}

void YaoGanControl::Update() {
    TurnByKeyboard();
    FollowThumb(static_cast<float>(engine::Time::deltaTime()));
}

void YaoGanControl::OnDisable() {
    dragPointer_ = kNoPointer;
    thumbDown_ = false;
    keyboardTurning_ = false;
}

void YaoGanControl::OnDragIng(glm::vec3 touchPoint) {
    touchPoint.z = 0.0f;
    touchPoint_ = touchPoint;
    thumbDown_ = true;
    // The first drag after a release brings the base to the thumb. The rest point is read after
    // that move, since all offsets below are measured from it.
    if (yaoganfatherbeCreat) {
        SetAlpha(1.0f);
        if (yaoGanFather) yaoGanFather->SetPosition(touchPoint);
        if (yaoGanTouch) moveBackPos = yaoGanTouch->position();
        yaoganfatherbeCreat = false;
    }
    isturn = true;
    myRadius = engine::Mathf::Clamp(glm::distance(touchPoint, moveBackPos), 0.0f, maxRadius);
    dir = touchPoint - moveBackPos;
    // The knob stops at the rim while the direction stays exact: with a rest point of (100, 100),
    // a touch at (400, 500) and a maxRadius of 100, the knob stands at (160, 180) and cardir is
    // (0.6, 0, 0.8).
    const glm::vec3 knob = moveBackPos + NormalizedOrZero(dir) * myRadius;
    if (yaoGanTouch) yaoGanTouch->SetPosition(knob);
    const glm::vec3 offset = knob - moveBackPos;
    // Screen up becomes world forward: y moves into z. A touch exactly on the rest point gives a
    // zero vector, not a division by zero.
    cardir = NormalizedOrZero(glm::vec3(offset.x, 0.0f, offset.y));
}

void YaoGanControl::OnDragEnd() {
    SetAlpha(kReleasedAlpha);
    isturn = false;
    yaoganfatherbeCreat = true;
    thumbDown_ = false;
    if (yaoGanTouch) yaoGanTouch->SetPosition(moveBackPos);
    cardir = glm::vec3(0.0f);
}

void YaoGanControl::FollowThumb(float frameSeconds) {
    // Only a thumb has a touch point to follow; keyboard turning leaves the base alone.
    if (!isturn || !thumbDown_ || !yaoGanFather) return;
    const glm::vec3 base = yaoGanFather->position();
    if (glm::distance(base, touchPoint_) <= maxRadius) return;
    yaoGanFather->SetPosition(engine::Mathf::MoveTowards(base, touchPoint_, kBaseFollowSpeed * frameSeconds));
    // The rest point moves with the base, so the next drag event measures from the new place.
    moveBackPos = yaoGanFather->position();
}

glm::vec2 YaoGanControl::KeyboardDirection() {
    using engine::Input;
    using engine::Key;
    // Opposite keys cancel out, and holding both counts as no key at all.
    glm::vec2 d(0.0f);
    if (Input::GetKey(Key::LeftArrow) || Input::GetKey(Key::A)) d.x -= 1.0f;
    if (Input::GetKey(Key::RightArrow) || Input::GetKey(Key::D)) d.x += 1.0f;
    if (Input::GetKey(Key::DownArrow) || Input::GetKey(Key::S)) d.y -= 1.0f;
    if (Input::GetKey(Key::UpArrow) || Input::GetKey(Key::W)) d.y += 1.0f;
    return d;
}

void YaoGanControl::TurnByKeyboard() {
    if (thumbDown_) return;  // the thumb on the stick wins over the keys
    const glm::vec2 keys = KeyboardDirection();
    if (keys != glm::vec2(0.0f)) {
        cardir = NormalizedOrZero(glm::vec3(keys.x, 0.0f, keys.y));
        isturn = true;
        keyboardTurning_ = true;
        return;
    }
    // Only a turn started by the keys is ended here, once, when they are let go.
    if (!keyboardTurning_) return;
    // Keys let go: the gunner keeps its heading, as after lifting the thumb.
    keyboardTurning_ = false;
    isturn = false;
    cardir = glm::vec3(0.0f);
}

void YaoGanControl::SetAlpha(float alpha) {
    for (const auto& rect : {yaoGanFather, yaoGanSon}) {
        if (!rect) continue;
        if (auto* image = rect->gameObject->GetComponent<engine::Image>())
            image->color = glm::vec4(1, 1, 1, alpha);
    }
}

void YaoGanControl::OnDrag(engine::PointerEventData& data) {
    // The first finger to drag owns the stick until its drag ends or the component is disabled;
    // other fingers can neither move nor release it.
    if (dragPointer_ != kNoPointer && data.pointerId != dragPointer_) return;
    dragPointer_ = data.pointerId;
    OnDragIng(glm::vec3(data.position, 0.0f));
}

void YaoGanControl::OnEndDrag(engine::PointerEventData& data) {
    if (dragPointer_ != kNoPointer && data.pointerId != dragPointer_) return;
    dragPointer_ = kNoPointer;
    OnDragEnd();
}
