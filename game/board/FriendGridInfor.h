// The widgets of one partner tile on the partner screen, found by name under the tile's node
// when the screen starts: picture, level, stars, lock cover, selection ring and the price
// button with its currency icon, icon background, price text and press animation.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

class FriendGridInfor {
  public:
    static constexpr int kStarCount = 5;  // "star0" … "star4" under "starBg"

    engine::Ref<engine::Image> friendImage;
    engine::Ref<engine::Text> friendLvText;
    engine::Ref<engine::GameObject> starBg;
    engine::Ref<engine::GameObject> mask;      // lock cover, up while the partner is locked
    engine::Ref<engine::GameObject> maskText;  // the cover's text
    engine::Ref<engine::GameObject> roundBg;   // ring of the selected tile
    engine::Ref<engine::GameObject> upLvButton;
    engine::Ref<engine::Image> goldImage;
    engine::Ref<engine::Image> goldImageBg;
    engine::Ref<engine::Text> upLvNumText;
    engine::Ref<engine::Animator> buttonAnim;  // "move" on every press of the price button
    // Shown over the currency icon while the step is priced in diamonds, so the price reads
    // as diamonds even where the icon follows the gold balance. Optional.
    engine::Ref<engine::GameObject> diamondMark;

    // Looks the widgets up under tile; a child that is missing stays empty (logged).
    static FriendGridInfor FromTile(engine::GameObject* tile);

    engine::Button* upLvButtonComponent() const;
    engine::Image* upLvButtonImage() const;
    // The star "star" + index under starBg, or null.
    engine::GameObject* Star(int index) const;
};
