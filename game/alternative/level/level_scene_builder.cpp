/*
 * Turns level scene data into a tree of objects under one root, and the same data into navigation
 * input. Build adds the LevelView first, then passes it to the door, coin and unit builders, which
 * fill its lists in data order. Points in the data are vec2 on the ground plane, so their y
 * becomes world z. Navigation is baked from boxes computed straight from the data, so Bake needs
 * no world; its result is what Build takes as `navigation`.
 */
#include "game/alternative/level/level_scene_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/alternative/core/layer_utils.h"
#include "game/alternative/level/coin_view.h"
#include "game/alternative/level/door_view.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/unit_builder.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {
namespace {

constexpr float kFloorSlab = 0.2f;  // floors are boxes this thick under their top

// The seeker red, the hiders in a row of bright colours.
const Color kUnitColours[] = {{0.9f, 0.22f, 0.24f, 1.0f},  {0.2f, 0.55f, 1.0f, 1.0f},  {0.3f, 0.8f, 0.35f, 1.0f},
                              {0.95f, 0.75f, 0.15f, 1.0f}, {0.65f, 0.4f, 0.95f, 1.0f}, {0.2f, 0.8f, 0.8f, 1.0f},
                              {0.95f, 0.5f, 0.75f, 1.0f}};

// Callers pass one mesh or material to several objects, such as a single wall material for all
// walls, so changing a shared one changes the look of all its users.
MeshRenderer* AddLook(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A box standing along a slab's segment, turned so its local z runs from -> to.
void PlaceSlab(GameObject& o, const SceneSlab& s, vec3& size) {
    // For a slab from (0, 0) to (4, 0) with base 0, height 2 and thickness 0.2, the centre is (2,
    // 1, 0), local z points along world +x and the size is (0.2, 2, 4).
    const vec2 d = s.to - s.from;
    const vec2 mid = (s.from + s.to) * 0.5f;
    o.GetTransform().SetPosition(vec3(mid.x, s.base + s.height * 0.5f, mid.y));
    o.GetTransform().SetRotation(LookRotation(vec3(d.x, 0.0f, d.y)));
    size = vec3(s.thickness, s.height, glm::length(d));
}

void BuildGeometry(World& w, Transform* parent, const LevelSceneData& level) {
    GameObject* geometry = w.CreateObject("Geometry", parent);
    // A wide plane under the level, so the camera sees ground around it; it has no collider.
    GameObject* ground = w.CreateObject("Ground", &geometry->GetTransform());
    // Lies below the slab of a floor whose top is 0, which reaches down to -0.2, so the two
    // surfaces do not coincide and flicker.
    ground->GetTransform().SetPosition(vec3(0.0f, -0.3f, 0.0f));
    AddLook(*ground, Primitives::Plane(vec2(160.0f, 160.0f)), Material::Create("Standard", level.groundColour));
    auto floor = Material::Create("Standard", level.floorColour);
    auto wall = Material::Create("Standard", level.wallColour);
    for (size_t i = 0; i < level.floors.size(); ++i) {
        const SceneArea& a = level.floors[i];
        GameObject* o = w.CreateObject(Str("Floor ", i), &geometry->GetTransform());
        o->SetLayer(AltLayer::Floor);
        const vec2 mid = (a.min + a.max) * 0.5f;
        const vec3 size(a.max.x - a.min.x, kFloorSlab, a.max.y - a.min.y);
        // The centre sits half a slab under the top, so `top` is the height of the walking
        // surface: a top of 0 gives a box from -0.2 to 0.
        o->GetTransform().SetPosition(vec3(mid.x, a.top - kFloorSlab * 0.5f, mid.y));
        o->AddComponent<BoxCollider>()->size = size;
        AddLook(*o, Primitives::Box(size), floor);
    }
    for (size_t i = 0; i < level.walls.size(); ++i) {
        GameObject* o = w.CreateObject(Str("Wall ", i), &geometry->GetTransform());
        o->SetLayer(AltLayer::Wall);
        vec3 size;
        PlaceSlab(*o, level.walls[i], size);
        o->AddComponent<BoxCollider>()->size = size;
        AddLook(*o, Primitives::Box(size), wall);
    }
}

void BuildDoors(World& w, Transform* parent, const LevelSceneData& level, LevelView& view) {
    GameObject* doors = w.CreateObject("Doors", parent);
    auto look = Material::Create("Standard", level.doorColour);
    for (size_t i = 0; i < level.doors.size(); ++i) {
        const SceneDoor& d = level.doors[i];
        const vec2 along = d.leaf.to - d.leaf.from;
        const float width = glm::length(along);
        // The door's object is the hinge; its local +x runs along the closed leaf.
        GameObject* o = w.CreateObject(Str("Door ", i), &doors->GetTransform());
        o->SetLayer(AltLayer::Door);
        o->GetTransform().SetPosition(vec3(d.leaf.from.x, d.leaf.base, d.leaf.from.y));
        // The minus sign matches the direction of yaw about y: a leaf running towards +z has along
        // = (0, 1), which gives atan2(-1, 0) = -90 degrees and turns local +x onto +z.
        o->GetTransform().SetEulerAngles(vec3(0.0f, glm::degrees(std::atan2(-along.y, along.x)), 0.0f));
        const vec3 size(width, d.leaf.height, d.leaf.thickness);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        // Shifted half a width so that the box starts at the hinge. DoorView::Line takes the
        // centre plus and minus half the width: at width 1 that is local x from 0 to 1, hinge end
        // first.
        box->center = vec3(width * 0.5f, d.leaf.height * 0.5f, 0.0f);
        // The mesh hangs on a child moved to the collider's centre, so turning the hinge object
        // swings collider and mesh together.
        GameObject* leaf = w.CreateObject("Leaf", &o->GetTransform());
        leaf->SetLayer(AltLayer::Door);
        leaf->GetTransform().SetLocalPosition(box->center);
        AddLook(*leaf, Primitives::Box(size), look);
        // DoorView::Awake reads the closed angle from the object's yaw, so the yaw has to be set
        // by the time it runs.
        auto* door = o->AddComponent<DoorView>();
        door->_box = box;
        door->_angleOffset = d.angleOffset;
        door->_lerpFactor = d.lerpFactor;
        door->_speedFading = d.speedFading;
        // Equals the door's place in view.doors, because this loop pushes one door per pass.
        door->index = int(i);
        view.doors.push_back(door);
    }
}

void BuildCoins(World& w, Transform* parent, const LevelSceneData& level, LevelView& view) {
    GameObject* coins = w.CreateObject("Coins", parent);
    auto gold = Material::Create("Standard", Color(1.0f, 0.82f, 0.1f, 1.0f));
    auto disc = Primitives::Cylinder(0.25f, 0.06f, 16);
    for (size_t i = 0; i < level.coins.size(); ++i) {
        const SceneCoin& c = level.coins[i];
        GameObject* o = w.CreateObject(Str("Coin ", i), &coins->GetTransform());
        // The coin floats 0.5 above the surface at its point. It gets no collider: CoinsManager
        // searches for units round the coin's position instead.
        o->GetTransform().SetPosition(vec3(c.at.x, level.SurfaceAt(c.at) + 0.5f, c.at.y));
        // The tilt that stands the disc on its rim is kept on a child, apart from the rotation
        // that CoinView::Update changes on the coin itself.
        GameObject* face = w.CreateObject("Face", &o->GetTransform());
        face->GetTransform().SetLocalEulerAngles(vec3(90.0f, 0.0f, 0.0f));
        AddLook(*face, disc, gold);
        auto* coin = o->AddComponent<CoinView>();
        coin->value = c.value;
        view.coins.push_back(coin);
    }
}

void BuildUnits(World& w, Transform* parent, const LevelSceneData& level, const LevelBehaviours& behaviours,
                LevelView& view) {
    GameObject* units = w.CreateObject("Units", parent);
    for (size_t i = 0; i < level.units.size(); ++i) {
        const SceneUnit& u = level.units[i];
        UnitLook look;
        // Seven colours, then round again: the unit at index 7 would get the seeker's red.
        look.colour = kUnitColours[i % 7];
        // The first unit in the data is the seeker, so the order of level.units matters.
        look.behaviour = i == 0 ? behaviours.seeker : behaviours.hider;
        view.units.push_back(UnitBuilder::Build(w, &units->GetTransform(), int(i),
                                                vec3(u.at.x, level.SurfaceAt(u.at), u.at.y), u.turn, look));
    }
}

}  // namespace

GameObject* LevelSceneBuilder::Build(World& world, const LevelSceneData& level,
                                     std::shared_ptr<const NavMeshData> navigation, const LevelBehaviours& behaviours) {
    GameObject* root = world.CreateObject("Level " + level.name);
    auto* view = root->AddComponent<LevelView>();
    view->duration = level.duration;
    // The navigation mesh first, so the units' agents find it when they are enabled.
    root->AddComponent<NavMeshSurface>()->SetData(std::move(navigation));
    Transform* t = &root->GetTransform();
    BuildGeometry(world, t, level);
    BuildDoors(world, t, level, *view);
    BuildCoins(world, t, level, *view);
    BuildUnits(world, t, level, behaviours, *view);
    return root;
}

// Repeats the floor and wall boxes of BuildGeometry with the same formulas. Change both together,
// or the navigation mesh will no longer match the colliders. Doors are left out, so a closed door
// does not cut a route.
std::vector<NavMeshBuildSource> LevelSceneBuilder::NavigationSources(const LevelSceneData& level) {
    std::vector<NavMeshBuildSource> sources;
    for (const SceneArea& a : level.floors) {
        const vec2 mid = (a.min + a.max) * 0.5f;
        sources.push_back(NavMeshBuildSource::Box(vec3(mid.x, a.top - kFloorSlab * 0.5f, mid.y),
                                                  vec3(a.max.x - a.min.x, kFloorSlab, a.max.y - a.min.y)));
    }
    for (const SceneSlab& s : level.walls) {
        const vec2 d = s.to - s.from;
        const vec2 mid = (s.from + s.to) * 0.5f;
        sources.push_back(NavMeshBuildSource::Box(vec3(mid.x, s.base + s.height * 0.5f, mid.y),
                                                  vec3(s.thickness, s.height, glm::length(d)),
                                                  LookRotation(vec3(d.x, 0.0f, d.y)), NavMeshArea::NotWalkable));
    }
    return sources;
}

NavMeshBuildSettings LevelSceneBuilder::NavigationSettings() {
    // The main game's bake for its levels of the same size (docs/navigation.md): a 0.2 radius on
    // 0.2 cells keeps doorways of one unit open at any grid alignment and bakes in a few ms.
    NavMeshBuildSettings settings;
    // In cells, the radius is 1 (0.2 / 0.2), the height 20 (1.0 / 0.05) and the climb 6 (0.3 /
    // 0.05), so a change of cell size also changes how finely these are resolved.
    settings.agentRadius = 0.2f;
    settings.agentHeight = 1.0f;
    settings.agentClimb = 0.3f;
    settings.cellSize = 0.2f;
    settings.cellHeight = 0.05f;
    settings.maxSimplificationError = 0.65f;
    return settings;
}

// Returns null when the bake fails, after logging the level's file, so the caller has to check the
// result before playing the level.
std::shared_ptr<const NavMeshData> LevelSceneBuilder::Bake(const LevelSceneData& level) {
    auto data = NavMeshBuilder::Build(NavigationSources(level), NavigationSettings(), {}, level.name);
    if (!data) Log::Error(Str(level.file, ": the navigation bake failed; the level cannot be played"));
    return data;
}

}  // namespace hideout::alt
