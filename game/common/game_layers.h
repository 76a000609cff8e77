#pragma once
// The game's layers, tags and layer collision matrix.
//   8 "Player"         the steered character's root object (its capsule mover)
//   9 "PlayerTrigger"  the steered character's trigger collider
//  10 "AI"             computer characters' root objects
//  11 "AITrigger"      computer characters' trigger colliders
//  12 "Floor", 13 "Wall", 14 "Door", 15 "Invisible"
//  16 "Paintable"      the panels a player paints on: seen and painted, never in anyone's way
// "Water" (4) and "Default" (0) are built in.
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
inline constexpr int Paintable = 16;
}  // namespace GameLayer

// Names the game's layers and defines its tags on `world`. Safe to call again.
void DefineGameLayers(World& world);

}  // namespace hideout

namespace hideout {

// Sets the layer collision matrix. Everything collides by default; this switches off:
//  - the steered character's mover and the computer characters (they never push each other;
//    catches and rescues are distance tests),
//  - character trigger against character trigger (nothing listens to those contacts),
//  - doors against the character movers (doors stop sight, not feet),
//  - "Invisible" against everything (it only hides parts from the camera),
//  - "Paintable" against the characters (a panel is paint on a wall or the ground; it stops
//    neither feet nor the catch, which only walls and doors block).
// The pass-through-walls booster switches "Player"/"Wall" and "PlayerTrigger"/"Door" off for
// its duration and back on afterwards, so both pairs start switched on.
void DefineGameCollisionMatrix(World& world);

}  // namespace hideout
