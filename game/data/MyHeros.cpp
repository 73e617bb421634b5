// The board's price list: built from the hero table and kept as JSON text.
#include "game/data/MyHeros.h"

#include "game/data/HeroManager.h"
#include "game/data/RecordJsonText.h"

MyHeros MyHeros::FromHeroTable(const HeroManager& heroes) {
    MyHeros list;
    list.myHeroList.reserve(heroes.heroArray.size());
    for (const auto& hero : heroes.heroArray) list.myHeroList.push_back(MyHero{hero.id, hero.id, hero.price});
    return list;
}

std::string MyHeros::ToJson() const {
    return game::ToJsonText(*this, game::JsonLayout::Compact);
}

game::ParseResult<MyHeros> MyHeros::FromJson(std::string_view text) {
    return game::FromJsonText<MyHeros>(text);
}
