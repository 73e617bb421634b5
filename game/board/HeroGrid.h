// One hero tile on the merge board: shows its level and its rendered hero, jumps onto the
// anchor of its slot when placed, glides back to it after a sort, and plays its appearing and
// merging animations. Pressing and releasing it tells the board through the bus; the tile is
// tagged "fishGrid" while held and "heroGrid" at rest, and its object name is its level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

namespace engine {
class Animator;
class Canvas;
class Graphic;
class RawImage;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class HeroGrid : public engine::Component, public FrameWork::IMessage {
  public:
    int lv = -1;
    engine::Ref<engine::Text> fishText;           // the display level, lv + 1
    engine::Ref<engine::RawImage> heroRawImage;   // the hero's rendered model
    engine::Ref<engine::Transform> targetFather;  // the anchor of the tile's slot
    float targetDis = 0;
    bool beginMove = false;
    engine::Ref<engine::Animator> composeAnim;  // "idel", "born", trigger "play"
    // Layout: the node the appearing and merging animations scale (the root's scale belongs
    // to the slot), and the graphic that takes the pointer (off while the tile is held, so
    // the sell zone and the other tiles under the finger can be found).
    engine::Ref<engine::Transform> animRoot;
    engine::Ref<engine::Graphic> hitGraphic;
    // A canvas of the tile's own that lifts it above every screen while it is held (the sell
    // zone, the buy button, the menu's bars); at rest it draws with its board.
    engine::Ref<engine::Canvas> heldLayer;
    static constexpr int kHeldLayerOrder = 400;  // below the service overlays

    void GridBorn(const std::string& imageName, int lvNum, engine::Toggle* targetGrids, bool boxShow);
    void ChangeTargetFather(engine::Toggle* targetGrids);
    // On "GridBeginSort": glide to the anchor when far, else take its scale.
    void BeginMove();
    void ButtonDown();
    void ButtonUp();
    // Shows a level change: the old level stays through the 0.7 s merge animation.
    void Compose(const std::string& imageName, int lvNum);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void message(const FrameWork::s_message& message) override;
    std::string TypeName() const override { return "HeroGrid"; }

    // The slot's anchor: its child at index 1.
    static engine::Transform* AnchorOf(engine::Toggle* slot);

  private:
    FrameWork::BusConnection bus_;
    engine::Routine JumpOntoAnchor();
    engine::Routine Move();
    engine::Routine ShowLevelAfterMerge(std::string imageName, int lvNum);
    void ShowLevel(const std::string& imageName, int lvNum);
    void RequestPicture();
    void PlayBornFeel();
    void PlayMergeFeel();
    void Lift(bool held);

    engine::RoutineHandle glide_;
    engine::RoutineHandle compose_;
};
