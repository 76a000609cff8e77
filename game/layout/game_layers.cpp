/*
 * Registers the names of layers 8 to 15 and the two character tags on the world passed in.
 */
#include "game/layout/game_layers.h"

namespace hideout {

void DefineGameLayers(World& world) {
    world.layers.Define(GameLayer::Player, "Player");
    world.layers.Define(GameLayer::PlayerTrigger, "PlayerTrigger");
    world.layers.Define(GameLayer::AI, "AI");
    world.layers.Define(GameLayer::AITrigger, "AITrigger");
    world.layers.Define(GameLayer::Floor, "Floor");
    world.layers.Define(GameLayer::Wall, "Wall");
    world.layers.Define(GameLayer::Door, "Door");
    world.layers.Define(GameLayer::Invisible, "Invisible");
    // Both strings must match the tags the character templates put on their trigger colliders.
    world.tags.Define("Hider");
    world.tags.Define("Seeker");
}

}  // namespace hideout
