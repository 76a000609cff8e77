// The fixture table of the level builder: what each kind of level part carries. One row per
// part kind and component; a new fixture component is one decorator and one row.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/flow/level_builder.h"

namespace hideout {

namespace {

// Floors, water, walls and doors: a solid box of the part's size.
void SolidBox(LevelBuildContext&, GameObject& o, const LevelPart& part) {
    auto* box = o.AddComponent<BoxCollider>();
    box->size = part.size;
}

// Pickups and gates: a trigger volume the characters walk into.
void PickupTrigger(LevelBuildContext&, GameObject& o, const LevelPart& part) {
    auto* sphere = o.AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = part.kind == LevelPartKind::Gate ? 0.6f : 0.5f;
    sphere->center = vec3(0.0f, 0.4f, 0.0f);
}

const LevelFixtureRow kRows[] = {
    {LevelPartKind::Floor, "box collider", SolidBox},
    {LevelPartKind::Water, "box collider", SolidBox},
    {LevelPartKind::Wall, "box collider", SolidBox},
    {LevelPartKind::Door, "box collider", SolidBox},
    {LevelPartKind::Coin, "trigger sphere", PickupTrigger},
    {LevelPartKind::Gate, "trigger sphere", PickupTrigger},
    {LevelPartKind::Booster, "trigger sphere", PickupTrigger},
};

}  // namespace

std::span<const LevelFixtureRow> LevelFixtureTable() { return kRows; }

}  // namespace hideout
