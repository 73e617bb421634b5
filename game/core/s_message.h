// One message on the bus: its name (one of MessageNames.h) plus the few arguments a sender may
// attach. Created fresh for every post and never reused.
#pragma once

#include <any>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/core/MessageName.h"

namespace FrameWork {

class s_message {
  public:
    int m_site = 0;         // integer argument ("totalEnemyAdd": enemies added)
    bool m_remove = false;  // kept for the record's shape; nothing sets it
    MessageName m_type;     // compared by exact, case-sensitive spelling
    float time = 0;         // seconds to wait before delivery; 0 = next tick
    glm::vec3 m_pos{0.0f};  // position argument (flying icons, lightning strikes)
    s_message* m_next = nullptr;
    std::vector<float> m_floats;
    std::vector<int> m_ints;
    std::vector<std::string> m_string;
    std::vector<std::any> m_object;
    std::vector<long long> m_long;
    std::vector<bool> m_bools;

    s_message() = default;
    explicit s_message(MessageName type) : m_type(type) {}
};

}  // namespace FrameWork
