// Small shared steps of the battle's actors: taking a pooled effect and placing it, playing a
// numbered sound, the gunner's gun and the bullet kinds, and the heading towards a point.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/core/SoundClips.h"

namespace engine {
class GameObject;
}
class BulletKind;
class GunKind;

namespace battle {

// Takes the effect under its pool key ("little/" + key) from the pool under the battle's
// effect parent, places it and activates it; null when the template is missing.
engine::GameObject* ShowEffect(const std::string& key, const glm::vec3& position, const glm::quat& rotation);
// The same for a template path that is not "little/" + key.
engine::GameObject* ShowEffectFrom(const std::string& key, const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation);
// The same for a template path pooled under its last segment, as the kind tables name effects.
engine::GameObject* ShowEffectByPath(const std::string& path, const glm::vec3& position,
                                     const glm::quat& rotation);
// The gun table's row of the gunner's gun (Sys::attackType); nullptr for a gunner without one.
const GunKind* GunnerGun();
// The bullet kind whose hit volumes carry this tag; nullptr for anything that is no bullet.
const BulletKind* BulletKindOf(const std::string& tag);
// Plays a bullet kind's hit sound where one hits.
void PlayHitSound(const BulletKind& bullet);
// Puts in the pool under key, when a battle starts, as many copies of the effect at path as can
// be showing at once when perSecond of them appear each second for the time each lasts (plus
// the one the pool keeps), so the fight itself builds none. Each call adds its own rate's
// copies to those already waiting: the gun and every partner call it for the hits they cause.
// Only effects that put themselves away are made ahead. Returns the copies then waiting.
int PrewarmEffect(const std::string& key, const std::string& path, float perSecond);
// Shots a second of a weapon with this interval: it fires at most once a frame, so an
// interval shorter than a frame counts as one frame.
float ShotsPerSecond(float interval);
// Plays a numbered sound once (under the sound-effect switch).
void PlaySound(FrameWork::SoundClip clip, float volume = 1.0f);
// Stops the loop sound of every gun in the gun table: whatever the gunner held, a battle's
// end and the tutorial's leave none playing.
void StopGunLoops();
// Heading in degrees about the vertical axis from world forward to d: the unsigned angle,
// signed by d.x (zero counts as positive). For d in the ground plane this is atan2(d.x, d.z).
float HeadingOf(const glm::vec3& d);
// The integer a bullet root's name carries (its damage); 0 when the name holds no number.
int DamageFromName(const std::string& name);

}  // namespace battle
