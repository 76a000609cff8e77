#pragma once
// The alternative game's layer table and the layer functions of its units. The slots are those of
// the main game's table (the two games share the engine's layer names), plus "Victim" for hiders:
//    0 "Default"   the seeker's unit and caught units; doors push what is on it
//    4 "Water"
//    8 "Player", 9 "PlayerTrigger", 10 "AI", 11 "AITrigger"   (named for the shared table only)
//   12 "Floor", 13 "Wall", 14 "Door", 15 "Invisible"
//   16 "Victim"    living hiders
#include "engine/core/layers.h"

namespace hideout {
class World;
}

namespace hideout::alt {

namespace AltLayer {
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
inline constexpr int Victim = 16;
}  // namespace AltLayer

class LayerUtils {
public:
    // Names the table's layers on `world` and sets which of them the character mover passes
    // through (units and doors). Safe to call again.
    static void DefineLayers(World& world);

    // "Default" and "Victim": what a door's line finds (the seeker and the hiders).
    static LayerMask GetDoorsLayerMask();
    // Every layer but "Victim": what stops a radar's rays.
    static LayerMask GetRadarAllLayerMask();
    // "Victim" alone.
    static LayerMask GetVictimLayerMask();
    // The layer of a unit: "Victim" for a hider, "Default" otherwise.
    static int GetVictimLayer(bool isVictim);
};

}  // namespace hideout::alt
