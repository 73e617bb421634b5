// A hero tile of the merge board.
#include "game/board/HeroGrid.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/board/AllModelRenderControl.h"
#include "game/board/BoardRules.h"
#include "game/core/MessageNames.h"
#include "game/core/TagNames.h"
#include "game/core/cmessage_center.h"

// Takes a tile through birth, rest, dragging, sorting and merging. GridBorn stores the level and
// the slot's anchor in targetFather, which JumpOntoAnchor and the glide in Move later read.
// ButtonDown and ButtonUp switch the object's tag, and BeginMove tests it so that a sort does not
// glide a held tile. Compose sets lv at once, while the label, name and picture follow 0.7 s
// later. AnchorOf yields null for a null slot or one with fewer than two children.
engine::Transform* HeroGrid::AnchorOf(engine::Toggle* slot) {
    if (!slot || slot->transform->childCount() < 2) return nullptr;
    return slot->transform->GetChild(1);
}

void HeroGrid::GridBorn(const std::string& imageName, int lvNum, engine::Toggle* targetGrids, bool boxShow) {
    // Must be set before RequestPicture, which builds the path from lv: lvNum 0 gives the label
    // "1" and the picture "HeroModel/hero1".
    lv = lvNum;
    if (boxShow) {
        if (composeAnim) composeAnim->Play("born");
        PlayBornFeel();
    }
    if (fishText) fishText->text = std::to_string(lvNum + 1);
    gameObject->name = imageName;
    ChangeTargetFather(targetGrids);
    StartRoutine(JumpOntoAnchor());
    RequestPicture();
}

void HeroGrid::ChangeTargetFather(engine::Toggle* targetGrids) {
    targetFather = AnchorOf(targetGrids);
}

engine::Routine HeroGrid::JumpOntoAnchor() {
    // The anchor is read after the wait, so a slot change within this 0.1 s decides where the tile
    // lands.
    co_await engine::Wait(0.1);
    // The layout has placed its cells by now.
    if (engine::Transform* anchor = targetFather.get()) {
        transform->SetLocalScale(anchor->localScale());
        transform->SetPosition(anchor->position());
    }
}

void HeroGrid::BeginMove() {
    engine::Transform* anchor = targetFather.get();
    if (!anchor) return;
    targetDis = BoardRules::PlaneDistance(transform->position(), anchor->position());
    if (targetDis > BoardRules::kMoveThreshold && gameObject->CompareTag(FrameWork::tag::heroGrid)) {
        beginMove = true;
        // A second sort during a glide replaces the running loop, so that two loops do not move
        // the tile in the same frame.
        StopRoutine(glide_);
        glide_ = StartRoutine(Move());
        return;
    }
    // Near enough, or held by the player: only the slot's scale.
    transform->SetLocalScale(anchor->localScale());
}

// Steps once per frame toward the anchor, read afresh each time, so a tile given a new slot in
// mid-glide turns toward it. Once targetDis is down to kSnapDistance, it takes the anchor's exact
// position and scale and ends.
engine::Routine HeroGrid::Move() {
    while (true) {
        engine::Transform* anchor = targetFather.get();
        if (!anchor) co_return;
        if (!(targetDis > BoardRules::kSnapDistance && beginMove)) {
            transform->SetPosition(anchor->position());
            transform->SetLocalScale(anchor->localScale());
            beginMove = false;
            co_return;
        }
        const auto dt = static_cast<float>(engine::Time::deltaTime());
        glm::vec3 to = anchor->position();
        // Keeping the tile's own z spends the whole step on x and y; the anchor's z is taken at
        // the final snap.
        to.z = transform->position().z;
        transform->SetPosition(
            engine::Mathf::MoveTowards(transform->position(), to, BoardRules::kGlideSpeed * dt));
        transform->SetLocalScale(engine::Mathf::MoveTowards(transform->localScale(), anchor->localScale(),
                                                            BoardRules::kGlideScaleSpeed * dt));
        targetDis = BoardRules::PlaneDistance(transform->position(), anchor->position());
        co_await engine::NextFrame();
    }
}

void HeroGrid::ButtonDown() {
    if (engine::Transform* anchor = targetFather.get())
        if (auto* slot =
                anchor->parent() ? anchor->parent()->gameObject->GetComponent<engine::Toggle>() : nullptr)
            slot->SetIsOn(true);
    gameObject->tag = FrameWork::tag::fishGrid;
    if (hitGraphic) hitGraphic->raycastTarget = false;
    Lift(true);
    FrameWork::cmessage_center::Post(FrameWork::msg::gridButtonDown);
    StopRoutine(glide_);
    beginMove = false;
}

void HeroGrid::ButtonUp() {
    // The tag is restored before the post, so a sort begun by a listener can already glide this
    // tile back.
    gameObject->tag = FrameWork::tag::heroGrid;
    if (hitGraphic) hitGraphic->raycastTarget = true;
    Lift(false);
    FrameWork::cmessage_center::Post(FrameWork::msg::gridButtonUp);
}

void HeroGrid::Lift(bool held) {
    engine::Canvas* layer = heldLayer.get();
    if (!layer) return;
    layer->overrideSorting = held;
    layer->sortingOrder = held ? kHeldLayerOrder : 0;
}

void HeroGrid::Compose(const std::string& imageName, int lvNum) {
    lv = lvNum;
    if (composeAnim) composeAnim->SetTrigger("play");
    PlayMergeFeel();
    // A merge within 0.7 s of the last one cancels the pending update, which would show the older
    // level.
    StopRoutine(compose_);
    compose_ = StartRoutine(ShowLevelAfterMerge(imageName, lvNum));
}

// The name is taken by value because the caller's string may be gone when the wait ends. The 0.7 s
// matches the two 0.35 s tweens of PlayMergeFeel.
engine::Routine HeroGrid::ShowLevelAfterMerge(std::string imageName, int lvNum) {
    co_await engine::Wait(0.7);
    ShowLevel(imageName, lvNum);
    if (composeAnim) composeAnim->Play("idel");
}

void HeroGrid::ShowLevel(const std::string& imageName, int lvNum) {
    if (fishText) fishText->text = std::to_string(lvNum + 1);
    gameObject->name = imageName;
    RequestPicture();
}

void HeroGrid::RequestPicture() {
    if (engine::RawImage* picture = heroRawImage.get())
        AllModelRenderControl::Instance().RequestRender(picture, "HeroModel/hero" + std::to_string(lv + 1));
}

void HeroGrid::PlayBornFeel() {
    engine::Transform* body = animRoot.get();
    if (!body) return;
    engine::Tweens::Kill(body);
    body->SetLocalScale(glm::vec3(0.2f));
    engine::Tweens::Scale(body, 1.0f, 0.35f, engine::Ease::OutBack);
}

void HeroGrid::PlayMergeFeel() {
    engine::Transform* body = animRoot.get();
    if (!body) return;
    engine::Tweens::Kill(body);
    body->SetLocalScale(glm::vec3(1.0f));
    // Swell while the two heroes fuse, then settle when the new level shows.
    engine::Tweens::Scale(body, 1.3f, 0.35f, engine::Ease::OutCubic)
        .OnComplete([ref = engine::Ref<engine::Transform>(body)] {
            // The node may be destroyed during the swell, so it is looked up again through the
            // ref.
            if (engine::Transform* b = ref.get())
                engine::Tweens::Scale(b, 1.0f, 0.35f, engine::Ease::OutBack);
        });
}

void HeroGrid::OnEnable() {
    if (composeAnim) composeAnim->Play("idel");
    if (animRoot) animRoot->SetLocalScale(glm::vec3(1.0f));
    // Catches up a label that lags behind lv, as when the tile is disabled and enabled again
    // during the merge wait: with lv 4, a label still at "4" becomes "5". A tile not yet born has
    // lv -1 and is skipped.
    if (lv >= 0 && fishText && fishText->text != std::to_string(lv + 1)) ShowLevel(std::to_string(lv), lv);
}

void HeroGrid::Start() {
    bus_ = FrameWork::BusConnection(this);
}

void HeroGrid::OnDestroy() {
    if (auto* renderer = AllModelRenderControl::Existing())
        if (engine::RawImage* picture = heroRawImage.get()) renderer->RemoveRener(picture);
}

void HeroGrid::message(const FrameWork::s_message& message) {
    if (message.m_type == FrameWork::msg::GridBeginSort) {
        if (gameObject->activeInHierarchy()) BeginMove();
    }
}
