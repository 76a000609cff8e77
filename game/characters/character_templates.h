#pragma once
// The character skins as data, and the builder that turns a skin record into a full character:
//
//   <name> [Rigidbody (kinematic), Hider or Seeker, Animator, CharacterPoser]
//     Trigger      tagged "Hider"/"Seeker": trigger sphere, CharacterTrigger
//     Body, Head, ArmL, ArmR, LegL, LegR   low-poly parts (arms and legs pivot at the joint);
//                  the skin's accessory hangs under Head or Body
//     CageEffect   cage (hidden), smoke, caption, freed burst, caught/freed sounds   (hiders)
//     MovingEffect start-of-movement particles and the speed trails (SpeedBoostEffect)  (hiders)
//     Rescue / Catch  the reward particle of a rescue or a catch
//
// Hider ids are "hider_" + one of "ABCDEGIJKMNPQRSUX", seeker ids "seeker_" + one of "FLO". A
// skin record is JSON: {"id", "kind": "hider"|"seeker", "body", "head", "limbs", "accessory",
// "accessoryColour", "height", "width", "headSize"}; colours are [r, g, b] in 0..1.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"

namespace hideout {

class FootStepParticleController;
class GameObject;
class Hider;
class World;

// The skin records the game ships, in shop order.
const std::vector<nlohmann::json>& HiderSkinRecords();
const std::vector<nlohmann::json>& SeekerSkinRecords();

// A template per shipped skin, in shop order; template name and data["id"] are the skin id.
// These are the lists CharacterManager::hiderTemplates / seekerTemplates take.
std::vector<Template> MakeHiderTemplates();
std::vector<Template> MakeSeekerTemplates();

// The template of one skin record (bad fields are logged and take their defaults).
Template MakeCharacterTemplate(const nlohmann::json& record);

// Builds the character of a skin record as a new top-level object.
GameObject* BuildCharacter(World& world, const nlohmann::json& record);

// Gives a hider the footprint trail of the paint puddles (on its root object), printing while the
// hider stands on land.
FootStepParticleController* AttachHiderFootSteps(Hider& hider);

}  // namespace hideout
