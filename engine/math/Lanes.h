// Four floats worked on at once (the compilers' vector extension: SSE on desktops, NEON on
// phones). Lane by lane the arithmetic is the scalar one, so the results are the same bits
// (multiplies and adds are never fused in this build).
#pragma once

#include <cstring>
#include <glm/glm.hpp>

namespace engine {

typedef float Lanes __attribute__((vector_size(16)));

inline Lanes LoadLanes(const float* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

inline void StoreLanes(float* at, Lanes v) {
    std::memcpy(at, &v, sizeof v);
}

inline Lanes LanesOf(const glm::vec4& v) {
    return Lanes{v.x, v.y, v.z, v.w};
}

}  // namespace engine
