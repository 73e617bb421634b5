// Growth of the physics step's working lists. They follow counts that creep up through a fight
// (colliders, boxes, cells); reserved or resized to each new count exactly they would
// reallocate at every new high, so they grow by doubling instead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
void ReserveGrowing(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

template <class T>
void ResizeGrowing(std::vector<T>& v, size_t n) {
    ReserveGrowing(v, n);
    v.resize(n);
}

}  // namespace engine
