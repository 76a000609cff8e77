/*
 * Creates the objects of one level in a single pass, sharing a LevelBuildContext that lives only
 * for that call. Most parts take the same two steps: AddPart names, places and records the object,
 * then Decorate applies the fixture table's rows for its kind. A part carries its index into the
 * level data, so a row can look up what LevelPart does not hold, such as a coin's value. Paintable
 * panels skip both steps and get their components from a row that runs on the root at the very
 * end.
 */
#include "game/flow/level_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/game_layers.h"
#include "game/common/hide_position_manager.h"
#include "game/flow/character_points.h"
#include "game/flow/level_controller.h"

namespace hideout {

// The table's Paintables row builds the painter's mask from the names "Wall" and "Door", so a
// change to either name here must be made there too.
const char* LevelBuilder::LayerName(LevelPartKind kind) {
    switch (kind) {
        case LevelPartKind::Floor:
            return "Floor";
        case LevelPartKind::Water:
            return "Water";
        case LevelPartKind::Wall:
            return "Wall";
        case LevelPartKind::Door:
            return "Door";
        default:
            return "Default";
    }
}

namespace {

// Applies the matching rows in table order, and that order matters: the Coin row fetches the
// sphere collider and the "Pivot" child that the two rows before it add.
void Decorate(LevelBuildContext& ctx, GameObject& object, const LevelPart& part) {
    for (const LevelFixtureRow& row : LevelFixtureTable())
        if (row.kind == part.kind && row.decorate) row.decorate(ctx, object, part);
}

// Parts are recorded in call order, so entry i of a kind's list belongs to entry i of its level
// list. LinkGates relies on this to turn partnerIndex into an object.
GameObject* AddPart(LevelBuildContext& ctx, Transform* group, std::string name, const LevelPart& part, vec3 localPos,
                    quat localRot = quat(1, 0, 0, 0)) {
    GameObject* o = ctx.world.CreateObject(std::move(name), group);
    o->GetTransform().SetLocalPosition(localPos);
    o->GetTransform().SetLocalRotation(localRot);
    const int layer = ctx.world.layers.NameToLayer(LevelBuilder::LayerName(part.kind));
    // A negative index means the name has no layer; the object then keeps the layer it was created
    // with.
    if (layer >= 0) o->SetLayer(layer);
    ctx.parts[size_t(part.kind)].push_back(o);
    return o;
}

// The y of an area's corners is the level's z. An area from (0, 0) to (10, 6) with top 1 becomes a
// box of 10 x 0.2 x 6 centred at (5, 0.9, 3), so its upper face lies at 0.9 + 0.1 = 1.
void AddArea(LevelBuildContext& ctx, Transform* group, LevelPartKind kind, int i, const LevelArea& a, Color c) {
    // Must equal kSlab in level_navigation.cpp, which bakes the same boxes.
    constexpr float kThickness = 0.2f;  // [units] slab under the walking surface
    const vec2 mid = (a.min + a.max) * 0.5f;
    LevelPart part{kind, i, vec3(a.max.x - a.min.x, kThickness, a.max.y - a.min.y), c};
    GameObject* o = AddPart(ctx, group, Str(kind == LevelPartKind::Floor ? "Floor " : "Water ", i), part,
                            vec3(mid.x, a.top - kThickness * 0.5f, mid.y));
    Decorate(ctx, *o, part);
}

// A wall from (0, 0) to (4, 0) with base 0, height 2 and thickness 0.3 becomes a box of 0.3 x 2 x
// 4 centred at (2, 1, 0), turned so that its z points along x. The two ends must differ, or there
// is no direction to turn to. The navigation bake repeats this sum for walls, so change both
// together.
void AddSlab(LevelBuildContext& ctx, Transform* group, LevelPartKind kind, int i, const LevelSlab& s, Color c) {
    const vec2 d = s.to - s.from;
    const vec2 mid = (s.from + s.to) * 0.5f;
    // The slab's local z runs along the segment.
    LevelPart part{kind, i, vec3(s.thickness, s.height, glm::length(d)), c};
    GameObject* o = AddPart(ctx, group, Str(kind == LevelPartKind::Wall ? "Wall " : "Door ", i), part,
                            vec3(mid.x, s.base + s.height * 0.5f, mid.y), LookRotation(vec3(d.x, 0.0f, d.y)));
    Decorate(ctx, *o, part);
}

}  // namespace

// Returns null, with an error logged, when the asset or its data is missing, so callers must check
// the result.
GameObject* LevelBuilder::Build(World& world, const std::shared_ptr<LevelAsset>& asset, vec3 position) {
    if (!asset || !asset->data) {
        Log::Error("LevelBuilder: no level data");
        return nullptr;
    }
    const LevelData& level = *asset->data;
    // Needed before the first part, because AddPart finds layers by name.
    DefineGameLayers(world);
    LevelBuildContext ctx{world, level};

    // The root is placed first: components that read world positions on creation (the hiding
    // points) then see the placed level.
    GameObject* root = world.CreateObject(Str("Level ", level.name.empty() ? level.file : level.name));
    root->GetTransform().SetPosition(position);
    ctx.root = root;
    auto* controller = root->AddComponent<LevelController>();
    // Sharing the asset keeps the level data alive as long as the controller holds it, and lets
    // all copies use one navigation bake. The values below are copied instead, so changing them on
    // one placed level leaves the others alone.
    controller->asset = asset;
    controller->duration = level.duration;
    controller->minHiderSeekCount = level.minHiderSeekCount;
    controller->offsetY = level.offsetY;
    controller->materialWallColour = level.wallColour;
    controller->materialFloorColour = level.floorColour;

    Transform* geometry = &world.CreateObject("Geometry", &root->GetTransform())->GetTransform();
    for (size_t i = 0; i < level.floors.size(); ++i)
        AddArea(ctx, geometry, LevelPartKind::Floor, int(i), level.floors[i], level.floorColour);
    for (size_t i = 0; i < level.water.size(); ++i)
        AddArea(ctx, geometry, LevelPartKind::Water, int(i), level.water[i], level.waterColour);
    for (size_t i = 0; i < level.walls.size(); ++i)
        AddSlab(ctx, geometry, LevelPartKind::Wall, int(i), level.walls[i], level.wallColour);
    for (size_t i = 0; i < level.doors.size(); ++i)
        AddSlab(ctx, geometry, LevelPartKind::Door, int(i), level.doors[i], level.doorColour);

    {
        // The table has no rows for StartPoints or HidePoint, so Decorate adds nothing to them; a
        // new row would take effect without a change here.
        LevelPart part{LevelPartKind::StartPoints, 0};
        GameObject* o = AddPart(ctx, &root->GetTransform(), "StartPoints", part, level.startCentre);
        auto* points = o->AddComponent<CharacterPoints>();
        points->radius = level.startRadius;
        points->startAnimation = level.startAnimation;
        controller->characterPoints = points;
        Decorate(ctx, *o, part);
    }
    {
        GameObject* holder = world.CreateObject("HidePositions", &root->GetTransform());
        for (size_t i = 0; i < level.hidingPoints.size(); ++i) {
            LevelPart part{LevelPartKind::HidePoint, int(i)};
            GameObject* o = AddPart(ctx, &holder->GetTransform(), Str("HidePoint ", i), part, level.hidingPoints[i]);
            Decorate(ctx, *o, part);
        }
        // Added after its children so that it takes their positions on creation.
        controller->hidePositions = holder->AddComponent<HidePositionManager>();
    }

    auto group = [&](const char* name) { return &world.CreateObject(name, &root->GetTransform())->GetTransform(); };
    Transform* coins = group("Coins");
    for (size_t i = 0; i < level.coins.size(); ++i) {
        LevelPart part{LevelPartKind::Coin, int(i)};
        Decorate(ctx, *AddPart(ctx, coins, Str("Coin ", i), part, level.coins[i].position), part);
    }
    Transform* gates = group("Gates");
    for (size_t i = 0; i < level.gates.size(); ++i) {
        LevelPart part{LevelPartKind::Gate, int(i)};
        // Gates are named by id, while the part keeps the list index that linking works with.
        Decorate(ctx, *AddPart(ctx, gates, Str("Gate ", level.gates[i].id), part, level.gates[i].position), part);
    }
    Transform* boosters = group("Boosters");
    for (size_t i = 0; i < level.boosters.size(); ++i) {
        LevelPart part{LevelPartKind::Booster, int(i)};
        Decorate(ctx, *AddPart(ctx, boosters, Str("Booster ", i), part, level.boosters[i].position), part);
    }
    Transform* puddles = group("Puddles");
    for (size_t i = 0; i < level.puddles.size(); ++i) {
        // The size holds the diameter, and the table's puddle rows halve it again: radius 1.5 is
        // stored as 3 and used as 1.5.
        LevelPart part{LevelPartKind::Puddle, int(i),
                       vec3(level.puddles[i].radius * 2.0f, 0.02f, level.puddles[i].radius * 2.0f),
                       level.puddles[i].colour};
        Decorate(ctx, *AddPart(ctx, puddles, Str("Puddle ", i), part, level.puddles[i].position), part);
    }

    // Paintable panels are on a layer of their own: paint, not walls. On "Wall" a panel lying on
    // the ground stopped the seeker's catch ray, so a hider standing on it could not be caught.
    // The fixture table's level row gives them their look, collider and the painter.
    Transform* paintables = group("Paintables");
    const int paintableLayer = world.layers.NameToLayer("Paintable");
    for (size_t i = 0; i < level.paintables.size(); ++i) {
        const LevelPaintable& d = level.paintables[i];
        // The Paintables row finds each panel by this name under the "Paintables" group, so both
        // names must match the ones there. An upright panel's position is its bottom edge, so one
        // 2 units high is raised by 1 to stand on it.
        GameObject* o = world.CreateObject(Str("Paintable ", i), paintables);
        // Lying panels float a centimetre over the ground so the ground never shows through.
        o->GetTransform().SetLocalPosition(d.position + vec3(0.0f, d.lying ? 0.01f : d.size.y * 0.5f, 0.0f));
        o->GetTransform().SetLocalEulerAngles(vec3(d.lying ? 90.0f : 0.0f, d.turn, 0.0f));
        if (paintableLayer >= 0) o->SetLayer(paintableLayer);
    }

    // Has to stay last: linking needs the TeleportGate of every gate, and the painter needs all
    // the panels.
    Decorate(ctx, *root, LevelPart{LevelPartKind::Level, 0});
    return root;
}

}  // namespace hideout
