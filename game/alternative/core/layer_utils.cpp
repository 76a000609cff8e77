#include "game/alternative/core/layer_utils.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace hideout::alt {

void LayerUtils::DefineLayers(World& world) {
    using namespace AltLayer;
    world.layers.Define(Player, "Player");
    world.layers.Define(PlayerTrigger, "PlayerTrigger");
    world.layers.Define(AI, "AI");
    world.layers.Define(AITrigger, "AITrigger");
    world.layers.Define(Floor, "Floor");
    world.layers.Define(Wall, "Wall");
    world.layers.Define(Door, "Door");
    world.layers.Define(Invisible, "Invisible");
    world.layers.Define(Victim, "Victim");
    // The character mover steering the player's unit stops at walls, not at other units (a hider
    // frees a caught one by touching it) nor at door leaves (a door swings open for whoever
    // crosses its line).
    Physics& physics = Physics::Get(world);
    for (int unit : {Default, Victim}) {
        physics.IgnoreLayerCollision(unit, Default);
        physics.IgnoreLayerCollision(unit, Victim);
        physics.IgnoreLayerCollision(unit, Door);
    }
}

LayerMask LayerUtils::GetDoorsLayerMask() { return (1u << AltLayer::Default) | (1u << AltLayer::Victim); }

LayerMask LayerUtils::GetRadarAllLayerMask() { return ~GetVictimLayerMask(); }

LayerMask LayerUtils::GetVictimLayerMask() { return 1u << AltLayer::Victim; }

int LayerUtils::GetVictimLayer(bool isVictim) { return isVictim ? AltLayer::Victim : AltLayer::Default; }

}  // namespace hideout::alt
