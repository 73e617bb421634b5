// The battle tutorial's controller, one in the scene "teacher". Five steps teach a new player
// to turn the gunner toward a zombie (three times, from three sides), to burn a horde with the
// flamethrower, and to clear the field with a grenade; then the player goes on to the main
// menu. The step is the save field Date.newHandTeacherNum, saved after every step, so an
// interrupted tutorial resumes where it was; a zombie that reaches the gunner restarts the
// step it was in.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/BusConnection.h"
#include "game/core/IMessage.h"

class FightTeacher : public engine::Component, public FrameWork::IMessage {
  public:
    static constexpr int kFirstStep = 1;
    static constexpr int kLastStep = 5;
    // A turning step's prompt ends once the gunner aims this near its zombie.
    static constexpr float kFacingDegrees = 30.0f;

    enum Prompt { kTurnPrompt = 0, kGrenadePrompt = 1, kFlamePrompt = 2 };

    engine::Ref<engine::Transform> player;        // the gunner's turning node
    glm::vec3 playNowRotate{0.0f};                // its Euler angles when a turning step began
    engine::Ref<engine::GameObject> enemyTarget;  // the zombie spawned last
    engine::Ref<engine::Animator> moveAnim;       // the direction hint; int "move" 1, 2 or 3
    std::vector<engine::Ref<engine::GameObject>> newTeacherPanels;  // turn, grenade, flamethrower
    engine::Ref<engine::GameObject> handBoomButton;

    // True when a gunner of this yaw (degrees, 0 along +z, 90 along +x) aims at the point,
    // seen from the origin where it stands, within kFacingDegrees either way.
    static bool FacesToward(float yaw, glm::vec3 point);

    void Awake() override;
    void Start() override;
    void message(const FrameWork::s_message& message) override;

    // Starts the step Date.newHandTeacherNum names; any other value starts nothing.
    void TeacherNumTest();
    // The grenade button of step 5.
    void HandBoom();

    std::string TypeName() const override { return "FightTeacher"; }

  private:
    // A turning step: its zombie comes from point; turnFrom is where the step before left the
    // gunner aiming.
    void TeacherOne(glm::vec3 point, glm::vec3 turnFrom, int hint);
    engine::GameObject* SpawnEnemy(glm::vec3 point);
    void SpawnGroup();
    void ShowPrompt(Prompt prompt, bool show);
    void EndStep();
    void LeaveScene(const std::string& nextScene);
    float PlayerYaw() const;

    engine::Routine TurnThenEnemyWait();
    engine::Routine WaveSequence();
    engine::Routine GrenadeSequence();
    engine::Routine ClosingSequence();

    glm::vec3 turnToward_{0.0f};  // where this turning step's zombie comes from
    FrameWork::BusConnection bus_;
    bool leaving_ = false;
};
