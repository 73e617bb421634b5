// What the automation driver may read of the game beyond the object tree: the shared battle
// fields and the stored save record, each as JSON. The program fills these in from the game
// code; an empty function means the game offers nothing of that kind yet.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace app {

struct GameProbe {
    std::function<nlohmann::ordered_json()> sharedFields;
    std::function<nlohmann::ordered_json()> saveRecord;
};

}  // namespace app
