// Runs timed sequences for plain objects (which cannot own routines) on a persistent
// component, so the sequences live across scene changes.
#pragma once

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace FrameWork {

class RoutineRunner : public Singleton<RoutineRunner> {
  public:
    static constexpr const char* kObjectName = "RoutineRunner";

    engine::RoutineHandle StartCor(engine::Routine routine) { return StartRoutine(std::move(routine)); }
    void StopCor(engine::RoutineHandle routine) { StopRoutine(routine); }

    std::string TypeName() const override { return "RoutineRunner"; }
};

}  // namespace FrameWork
