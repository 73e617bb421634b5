// Shop lookups by item number and by row.
#include "game/data/Shops.h"

const Shop* Shops::Row(int row) const {
    if (row < 0 || row >= static_cast<int>(shopArray.size())) return nullptr;
    return &shopArray[static_cast<std::size_t>(row)];
}

const Shop* Shops::ShopById(int id) const {
    return Row(id - 1);
}

int Shops::PackCount() const {
    const int rows = static_cast<int>(shopArray.size());
    return rows > firstPackRow ? rows - firstPackRow : 0;
}
