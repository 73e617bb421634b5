// Runs timed sequences on a persistent component, so the sequences live across scene changes.
// A sequence that uses a component's members is started with that component as its owner and
// stops when the owner is deactivated or destroyed; a sequence without an owner must hold
// everything it uses (values, shared state), since nothing else stops it.
#pragma once

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace FrameWork {

class RoutineRunner : public Singleton<RoutineRunner> {
  public:
    static constexpr const char* kObjectName = "RoutineRunner";

    engine::RoutineHandle StartCor(engine::Routine routine) { return StartRoutine(std::move(routine)); }
    engine::RoutineHandle StartCor(engine::Routine routine, engine::Component& owner) {
        return StartRoutine(std::move(routine), owner);
    }
    void StopCor(engine::RoutineHandle routine) { StopRoutine(routine); }

    std::string TypeName() const override { return "RoutineRunner"; }
};

}  // namespace FrameWork
