// What the automation driver may read of the game beyond the object tree: the shared battle
// fields and the stored save record, each as JSON, and what to settle before reading the tree.
// The program fills these in from the game code; an empty function means the game offers
// nothing of that kind yet. Only the declaration of the JSON type is needed here: whoever
// fills or reads the fields includes the library.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace app {

struct GameProbe {
    std::function<nlohmann::ordered_json()> sharedFields;
    std::function<nlohmann::ordered_json()> saveRecord;
    // Called before the object tree is written: brings up to date what only a drawn frame
    // works out (the limbs of models posed for the eye alone), so a headless dump reads as a
    // window's would.
    std::function<void()> beforeDump;
};

}  // namespace app
