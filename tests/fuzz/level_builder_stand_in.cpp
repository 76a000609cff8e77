// The level reader shares its source file with the template maker, whose builder reaches into
// the whole game. The level fuzz target never makes a template; this stand-in lets the reader
// link against the core library alone and stops the run loudly should a template ever be built.
#include <cstdio>
#include <cstdlib>

#include "game/flow/level_builder.h"

namespace hideout {

GameObject* LevelBuilder::Build(World&, const std::shared_ptr<LevelAsset>&, vec3) {
    std::fprintf(stderr, "fuzz_level: LevelBuilder::Build is not part of this target\n");
    std::abort();
}

}  // namespace hideout
