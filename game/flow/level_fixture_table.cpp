// The fixture table of the level builder: what each kind of level part carries. One row per
// part kind and component; a new fixture component is one decorator and one row.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/level_builder.h"

namespace hideout {

namespace {

const LevelFixtureRow kRows[] = {
    {LevelPartKind::Level, "nothing yet", nullptr},
};

}  // namespace

std::span<const LevelFixtureRow> LevelFixtureTable() { return kRows; }

}  // namespace hideout
