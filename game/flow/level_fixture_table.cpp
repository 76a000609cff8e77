// The fixture table of the level builder: what each kind of level part carries. One row per
// part kind and component; a new fixture component is one decorator and one row.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/boosters/item_booster.h"
#include "game/characters/coin_controller.h"
#include "game/characters/teleport_gate.h"
#include "game/flow/level_builder.h"
#include "game/paint/paint_setup.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"

namespace hideout {

namespace {

std::shared_ptr<Material> MaterialFor(LevelBuildContext& ctx, Color colour) {
    for (auto& [c, m] : ctx.materials)
        if (c == colour) return m;
    auto m = Material::Create("Standard", colour);
    ctx.materials.emplace_back(colour, m);
    return m;
}

MeshRenderer* AddMesh(LevelBuildContext& ctx, GameObject& o, std::shared_ptr<Mesh> mesh, Color colour) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(MaterialFor(ctx, colour));
    return r;
}

// A child object for a fixture's visual, so the fixture can hide or spin it on its own.
GameObject& Visual(LevelBuildContext& ctx, GameObject& o, const char* name, vec3 localPosition) {
    GameObject* v = ctx.world.CreateObject(name, &o.GetTransform());
    v->GetTransform().SetLocalPosition(localPosition);
    return *v;
}

// Floors, water, walls and doors: a solid box of the part's size.
void SolidBox(LevelBuildContext&, GameObject& o, const LevelPart& part) {
    auto* box = o.AddComponent<BoxCollider>();
    box->size = part.size;
}

void BoxLook(LevelBuildContext& ctx, GameObject& o, const LevelPart& part) {
    AddMesh(ctx, o, Primitives::Box(part.size), part.colour);
}

// Pickups and gates: a trigger volume the characters walk into.
void PickupTrigger(LevelBuildContext&, GameObject& o, const LevelPart& part) {
    auto* sphere = o.AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = part.kind == LevelPartKind::Gate ? 0.6f : 0.5f;
    sphere->center = vec3(0.0f, 0.4f, 0.0f);
}

void CoinLook(LevelBuildContext& ctx, GameObject& o, const LevelPart&) {
    GameObject& pivot = Visual(ctx, o, "Pivot", vec3(0.0f, 0.5f, 0.0f));
    pivot.GetTransform().SetLocalEulerAngles(vec3(90.0f, 0.0f, 0.0f));
    AddMesh(ctx, pivot, Primitives::Cylinder(0.25f, 0.06f, 16), Color(1.0f, 0.82f, 0.1f, 1.0f));
}

void GateLook(LevelBuildContext& ctx, GameObject& o, const LevelPart&) {
    GameObject& ring = Visual(ctx, o, "Visual", vec3(0.0f, 0.03f, 0.0f));
    AddMesh(ctx, ring, Primitives::Cylinder(0.6f, 0.06f, 20), Color(0.55f, 0.3f, 0.95f, 1.0f));
}

void BoosterLook(LevelBuildContext& ctx, GameObject& o, const LevelPart& part) {
    static const Color kColours[] = {{0.7f, 0.9f, 1.0f, 1.0f}, {1.0f, 0.45f, 0.1f, 1.0f}, {0.3f, 0.85f, 0.4f, 1.0f}};
    const int kind = int(ctx.level.boosters[size_t(part.index)].kind);
    GameObject& visual = Visual(ctx, o, "Visual", vec3(0.0f, 0.5f, 0.0f));
    visual.GetTransform().SetLocalEulerAngles(vec3(0.0f, 45.0f, 0.0f));
    AddMesh(ctx, visual, Primitives::Box(vec3(0.4f)), kColours[kind]);
}

void PuddleLook(LevelBuildContext& ctx, GameObject& o, const LevelPart& part) {
    AddMesh(ctx, o, Primitives::Cylinder(part.size.x * 0.5f, 0.02f, 24), part.colour);
}

// The paint module's puddle: trigger, shader and the footprint colour.
void Puddle(LevelBuildContext&, GameObject& o, const LevelPart& part) {
    AttachPuddleComponents(o, part.size.x * 0.5f, part.colour);
}

void Coin(LevelBuildContext& ctx, GameObject& o, const LevelPart& part) {
    auto* coin = o.AddComponent<CoinController>();
    coin->value = ctx.level.coins[size_t(part.index)].value;
    coin->collider = o.GetComponent<SphereCollider>();
    coin->pivot = o.GetTransform().Find("Pivot");
}

void Booster(LevelBuildContext& ctx, GameObject& o, const LevelPart& part) {
    auto* pickup = o.AddComponent<ItemBooster>();
    pickup->type = ctx.level.boosters[size_t(part.index)].kind;
    pickup->collider = o.GetComponent<SphereCollider>();
    if (Transform* visual = o.GetTransform().Find("Visual")) pickup->visual = visual->GetGameObject();
}

void Gate(LevelBuildContext&, GameObject& o, const LevelPart&) { o.AddComponent<TeleportGate>(); }

// Each gate sends characters to its partner (the validator made sure every gate has one).
void LinkGates(LevelBuildContext& ctx, GameObject&, const LevelPart&) {
    const auto& gates = ctx.parts[size_t(LevelPartKind::Gate)];
    for (size_t i = 0; i < gates.size() && i < ctx.level.gates.size(); ++i) {
        const int partner = ctx.level.gates[i].partnerIndex;
        if (partner < 0 || size_t(partner) >= gates.size()) continue;
        if (auto* gate = gates[i]->GetComponent<TeleportGate>())
            gate->output = gates[size_t(partner)]->GetComponent<TeleportGate>();
    }
}

// Paintable panels: a flat quad in the panel's colour with a thin collider (so a press can find
// it), made paintable; one painter for the level, switched on for play. Walls and doors go into
// the painter's depth image too, so the brush never reaches a part of a panel they hide.
void Paintables(LevelBuildContext& ctx, GameObject& root, const LevelPart&) {
    if (ctx.level.paintables.empty()) return;
    Transform* group = root.GetTransform().Find("Paintables");
    if (!group) return;
    std::vector<GameObject*> panels;
    for (size_t i = 0; i < ctx.level.paintables.size(); ++i) {
        const LevelPaintable& d = ctx.level.paintables[i];
        Transform* t = group->Find(Str("Paintable ", i));
        if (!t) continue;
        GameObject& o = *t->GetGameObject();
        auto* box = o.AddComponent<BoxCollider>();
        // Thin, and on a layer the characters pass through: it is there for the presses.
        box->size = vec3(d.size.x, d.size.y, d.lying ? 0.02f : 0.04f);
        auto* r = o.AddComponent<MeshRenderer>();
        r->mesh = Primitives::Quad(d.size);
        // The colour is the texture's, not the material's: the paint must not be tinted by it.
        auto material = Material::Create("Standard");
        material->SetMainTexture(TextureRef{std::make_shared<Texture>(4, 4, d.colour), nullptr});
        r->SetSharedMaterial(material);
        o.AddComponent<PaintedSubject>()->textureSize = d.textureSize;
        panels.push_back(&o);
    }
    Painter* painter = AttachPainter(ctx.world, panels, ctx.level.brushColour, ctx.level.brushSize,
                                     &root.GetTransform(), ctx.world.layers.GetMask({"Wall", "Door"}));
    EnablePlayPainting(*painter);
}

const LevelFixtureRow kRows[] = {
    {LevelPartKind::Floor, "box collider", SolidBox},
    {LevelPartKind::Floor, "box renderer", BoxLook},
    {LevelPartKind::Water, "box collider", SolidBox},
    {LevelPartKind::Water, "box renderer", BoxLook},
    {LevelPartKind::Wall, "box collider", SolidBox},
    {LevelPartKind::Wall, "box renderer", BoxLook},
    {LevelPartKind::Door, "box collider", SolidBox},
    {LevelPartKind::Door, "box renderer", BoxLook},
    {LevelPartKind::Coin, "trigger sphere", PickupTrigger},
    {LevelPartKind::Coin, "spinning disc (Pivot)", CoinLook},
    {LevelPartKind::Coin, "CoinController with the value", Coin},
    {LevelPartKind::Gate, "trigger sphere", PickupTrigger},
    {LevelPartKind::Gate, "flat ring (Visual)", GateLook},
    {LevelPartKind::Gate, "TeleportGate", Gate},
    {LevelPartKind::Booster, "trigger sphere", PickupTrigger},
    {LevelPartKind::Booster, "coloured cube (Visual)", BoosterLook},
    {LevelPartKind::Booster, "ItemBooster of the kind", Booster},
    {LevelPartKind::Puddle, "flat disc", PuddleLook},
    {LevelPartKind::Puddle, "PaintPuddle of the colour", Puddle},
    {LevelPartKind::Level, "gate pairs linked", LinkGates},
    {LevelPartKind::Level, "paintable panels and the painter, on for play", Paintables},
};

}  // namespace

std::span<const LevelFixtureRow> LevelFixtureTable() { return kRows; }

}  // namespace hideout
