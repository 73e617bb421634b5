/*
 * Hands out and retires the slots behind every handle, reusing the most recently freed index
 * before growing the table.
 */
#include "engine/core/Handle.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so a default HandleId is null
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

HandleId HandleTable::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    // Growth may move the storage, so the copies Resolve reads are refreshed before the new handle
    // is returned.
    slotData_ = slots.data();
    slotCount_ = static_cast<uint32_t>(slots.size());
    return {index, slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    auto& slots = Slots();
    // Stale or null ids are ignored. Releasing {5, 1} leaves slot 5 at generation 2, so a second
    // release does nothing.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
}

}  // namespace engine
