#include "game/alternative/core/layer_utils.h"

#include "engine/core/world.h"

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
}

LayerMask LayerUtils::GetDoorsLayerMask() { return (1u << AltLayer::Default) | (1u << AltLayer::Victim); }

LayerMask LayerUtils::GetRadarAllLayerMask() { return ~GetVictimLayerMask(); }

LayerMask LayerUtils::GetVictimLayerMask() { return 1u << AltLayer::Victim; }

int LayerUtils::GetVictimLayer(bool isVictim) { return isVictim ? AltLayer::Victim : AltLayer::Default; }

}  // namespace hideout::alt
