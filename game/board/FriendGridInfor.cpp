// Finding a partner tile's widgets by their names.
#include "game/board/FriendGridInfor.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Collects a tile's widgets by fixed child names into a set of references. FromTile resolves each
// path through Child, which logs a miss, and ComponentOf, which passes the null on, so an
// incomplete tile still yields a usable set. Users have to check each reference before use. The
// stars and the button's own components are looked up on demand instead.
engine::GameObject* Child(engine::GameObject* tile, const char* path) {
    engine::Transform* found = tile->transform->Find(path);
    if (!found) {
        engine::Log::Warn("partner tile {} has no child {}", tile->name, path);
        return nullptr;
    }
    return found->gameObject;
}

template <class T>
T* ComponentOf(engine::GameObject* object) {
    // Accepting null lets the lookups be nested without a check between them.
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

FriendGridInfor FriendGridInfor::FromTile(engine::GameObject* tile) {
    FriendGridInfor infor;
    // A null tile gives a set with all references empty, and nothing is logged.
    if (!tile) return infor;
    infor.friendImage = ComponentOf<engine::Image>(Child(tile, "friendImage"));
    infor.friendLvText = ComponentOf<engine::Text>(Child(tile, "friendLvText"));
    infor.starBg = Child(tile, "starBg");
    infor.mask = Child(tile, "mask");
    // Paths with a slash start at the tile, so a missing parent is reported again for each widget
    // below it.
    infor.maskText = Child(tile, "mask/maskText");
    infor.roundBg = Child(tile, "roundBg");
    infor.upLvButton = Child(tile, "upLvButton");
    infor.goldImage = ComponentOf<engine::Image>(Child(tile, "upLvButton/goldImage"));
    infor.goldImageBg = ComponentOf<engine::Image>(Child(tile, "upLvButton/goldImageBg"));
    infor.upLvNumText = ComponentOf<engine::Text>(Child(tile, "upLvButton/upLvNumText"));
    infor.buttonAnim = ComponentOf<engine::Animator>(Child(tile, "upLvButton/animaImage"));
    // Searched directly and not through Child, because this mark is optional and its absence
    // should not be logged.
    if (engine::Transform* mark = tile->transform->Find("upLvButton/diamondMark"))
        infor.diamondMark = mark->gameObject;
    return infor;
}

engine::Button* FriendGridInfor::upLvButtonComponent() const {
    return upLvButton ? upLvButton->GetComponent<engine::Button>() : nullptr;
}

engine::Image* FriendGridInfor::upLvButtonImage() const {
    return upLvButton ? upLvButton->GetComponent<engine::Image>() : nullptr;
}

engine::GameObject* FriendGridInfor::Star(int index) const {
    if (!starBg) return nullptr;
    // Index 3 looks for "star3". The index is not checked against kStarCount; a number without a
    // matching child gives null.
    engine::Transform* star = starBg->transform->Find("star" + std::to_string(index));
    return star ? star->gameObject : nullptr;
}
