// The turntable's idle turn.
#include "content/screens/IdleSpin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void IdleSpin::Update() {
    transform->Rotate({0, degreesPerSecond * static_cast<float>(engine::Time::deltaTime()), 0});
}

}  // namespace content
