#include "game/alternative/alternative_entry.h"

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/level/scene_catalogue.h"

namespace hideout::alt {

void StartAlternativeGame(World& world, const ServicesOptions& services) {
    // The outside services, as for the main game: the deployment file and, in a window, drawn
    // advertisements.
    Services::Install(world, services);
    LayerUtils::DefineLayers(world);
    if (SceneCatalogue::Register(world, world.ContentPath("alternative")) == 0)
        Log::Error("alternative game: no level scene can be played (see the messages above)");
    // The start scene replaces the world's empty first scene; it builds on the first frame.
    world.LoadSceneAsync(0, LoadSceneMode::Single);
}

}  // namespace hideout::alt
