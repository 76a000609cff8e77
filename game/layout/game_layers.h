#pragma once
// The game's layers, tags and layer collision matrix.
//   8 "Player"         the steered character's root object (its capsule mover)
//   9 "PlayerTrigger"  the steered character's trigger collider
//  10 "AI"             computer characters' root objects
//  11 "AITrigger"      computer characters' trigger colliders
//  12 "Floor", 13 "Wall", 14 "Door", 15 "Invisible"; "Water" (4) and "Default" (0) are built in.
// Tags "Hider" and "Seeker" mark the characters' colliders.
#include "engine/core/world.h"

namespace hideout {

namespace GameLayer {
inline constexpr int Default = 0;
inline constexpr int Water = 4;
inline constexpr int Player = 8;
inline constexpr int PlayerTrigger = 9;
inline constexpr int AI = 10;
inline constexpr int AITrigger = 11;
inline constexpr int Floor = 12;
inline constexpr int Wall = 13;
inline constexpr int Door = 14;
inline constexpr int Invisible = 15;
}  // namespace GameLayer

// Names the game's layers and defines its tags on `world`. Safe to call again.
void DefineGameLayers(World& world);

}  // namespace hideout
