// Start-up state shared by the logo scene: the scene it loads next.
#pragma once

#include <string>

class Globe {
  public:
    static inline std::string nextSceneName;
};
