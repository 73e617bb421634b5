// Shop lookups by item number and by row.
#include "game/data/Shops.h"

#include "game/data/TableRanges.h"

// Item numbers and offers are resolved through the bounds check here, so a bad position gives
// nullptr instead of an invalid read. The pointer refers into shopArray and lasts only until that
// vector changes.
const Shop* Shops::Row(int row) const {
    if (row < 0 || row >= static_cast<int>(shopArray.size())) return nullptr;
    return &shopArray[static_cast<std::size_t>(row)];
}

const Shop* Shops::ShopById(int id) const {
    // Number 1 maps to row 0; number 0 becomes row -1 and yields nullptr.
    return Row(id - 1);
}

int Shops::PackCount() const {
    const int rows = static_cast<int>(shopArray.size());
    // Five rows give 3 packs; two or fewer give 0.
    return rows > firstPackRow ? rows - firstPackRow : 0;
}

std::string Shops::CheckRanges(const Shops& table) {
    game::TableRanges ranges("shopArray");
    for (size_t i = 0; i < table.shopArray.size(); ++i) {
        const Shop& s = table.shopArray[i];
        ranges.Check(i, "id", s.id, 0, 1'000'000);
        ranges.Check(i, "num", s.num, 0, game::kMaxTableAmount);
        ranges.Check(i, "price", s.price, 0.0f, 1e6f);
        ranges.Check(i, "purchaseLimit", s.purchaseLimit, 0, 1000);
    }
    return ranges.error();
}
