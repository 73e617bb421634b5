// The base of the engine subsystems (input, UI events, physics, tweens, audio...) that the
// world owns and ticks in fixed phases of its frame. A system's header needs only this and a
// declaration of World, so the behaviours that use a system never rebuild with the world.
#pragma once

namespace engine {

class World;

// An engine subsystem ticked by the world in fixed phases. order() sorts systems within a phase.
class System {
  public:
    virtual ~System() = default;
    virtual int order() const { return 0; }
    virtual void EarlyUpdate() {}
    virtual void FixedStep(double /*dt*/) {}
    virtual void LateUpdate() {}
    virtual void EndOfFrame() {}
};

}  // namespace engine
