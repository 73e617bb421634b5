// The main menu scene "beingUI" and the small templates its feedback uses: the information
// popup "UI/inforShow" and the flying icons of CoinFly ("UI/coinFlyParent", "UI/flyObjList0"
// to "UI/flyObjList2").
//
// Layout for the panels opened from the bar: "beginUIParent" spans the screen between the
// header (kHeaderHeight at the top) and the bar (kBarHeight at the bottom); a panel that
// fills its parent fits exactly. Settings and sign-in open under the "BeginUI" node, over
// the whole screen.
#pragma once

namespace engine {
class World;
}

namespace content {

inline constexpr float kHeaderHeight = 170;
inline constexpr float kBarHeight = 200;

void RegisterMainScene(engine::World& world);

}  // namespace content
