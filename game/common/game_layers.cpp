/*
 * Gives the layer numbers their names, then decides which pairs of layers may touch. Code that
 * looks layers up by name depends on the naming step having run.
 */
#include "game/common/game_layers.h"

namespace hideout {

void DefineGameLayers(World& world) {
    world.layers.Define(GameLayer::Player, "Player");
    world.layers.Define(GameLayer::PlayerTrigger, "PlayerTrigger");
    world.layers.Define(GameLayer::AI, "AI");
    world.layers.Define(GameLayer::AITrigger, "AITrigger");
    world.layers.Define(GameLayer::Floor, "Floor");
    // The seeker builds its sight mask from the names "Wall" and "Door", so renaming either here
    // means changing it there too.
    world.layers.Define(GameLayer::Wall, "Wall");
    world.layers.Define(GameLayer::Door, "Door");
    world.layers.Define(GameLayer::Invisible, "Invisible");
    world.layers.Define(GameLayer::Paintable, "Paintable");
    world.tags.Define("Hider");
    world.tags.Define("Seeker");
}

}  // namespace hideout

#include "engine/physics/physics.h"

namespace hideout {

void DefineGameCollisionMatrix(World& world) {
    using namespace GameLayer;
    Physics& physics = Physics::Get(world);
    physics.IgnoreLayerCollision(Player, AI);
    physics.IgnoreLayerCollision(Player, AITrigger);
    physics.IgnoreLayerCollision(PlayerTrigger, AI);
    physics.IgnoreLayerCollision(PlayerTrigger, AITrigger);
    physics.IgnoreLayerCollision(AITrigger, AITrigger);
    physics.IgnoreLayerCollision(AI, AI);
    // Only the root layers ignore doors; the trigger layers keep their contact with them.
    physics.IgnoreLayerCollision(Player, Door);
    physics.IgnoreLayerCollision(AI, Door);
    // The loop covers every layer index, including Invisible against itself.
    for (int layer = 0; layer < kLayerCount; ++layer) physics.IgnoreLayerCollision(Invisible, layer);
    for (int character : {Player, PlayerTrigger, AI, AITrigger}) physics.IgnoreLayerCollision(Paintable, character);
    // Passing false turns a pair back on. Running this again therefore restores both pairs even if
    // a booster had left them off.
    physics.IgnoreLayerCollision(Player, Wall, false);
    physics.IgnoreLayerCollision(PlayerTrigger, Door, false);
}

}  // namespace hideout
