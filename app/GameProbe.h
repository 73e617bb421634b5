// What the automation driver may read of the game beyond the object tree: the shared battle
// fields and the stored save record, each as JSON. The program fills these in from the game
// code; an empty function means the game offers nothing of that kind yet. Only the declaration
// of the JSON type is needed here: whoever fills or reads the fields includes the library.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace app {

struct GameProbe {
    std::function<nlohmann::ordered_json()> sharedFields;
    std::function<nlohmann::ordered_json()> saveRecord;
};

}  // namespace app
