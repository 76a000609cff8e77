/*
 * Builds hiders and seekers out of simple meshes at the moment a template is instantiated. The two
 * Make functions only store a name, an id and a build lambda; objects come into being when that
 * lambda runs in a given world. The lambda creates a root, lets BuildFigure add the body parts,
 * rigid body, trigger and animator, and then wires those pieces into the Hider or Seeker
 * component. BuildFigure has to run first, because the later steps fetch its components from the
 * root and, for hiders, find the legs by name.
 */
#include "game/layout/character_templates.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/character_poser.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/boosters/speed_boost_effect.h"
#include "game/characters/cage_effect.h"
#include "game/layout/linked_object_cleanup.h"
#include "game/paint/moving_effect.h"
#include "game/vision/radar_controller.h"
#include "game/vision/vision_setup.h"
#include "game/paint/paint_setup.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"

namespace hideout {

namespace {

// One controller for every character: the three play states plus the start pose.
std::shared_ptr<AnimatorController> CharacterController() {
    // Held weakly, so this static alone does not keep the controller alive. While somebody owns
    // it, every call returns the same one; after the last owner lets go, the next call builds a
    // new one.
    static std::weak_ptr<AnimatorController> shared;
    if (auto c = shared.lock()) return c;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("ground", AnimatorControllerParameterType::Bool);
    const int layer = c->AddLayer("Base Layer");
    // "Idle" and "idle" are separate states that differ only in case. This one is pointed at the
    // motion "idle" explicitly, and the lower-case one is the default below, so the spelling
    // matters wherever a state is named.
    c->AddState(layer, "Idle", 2.0f, true).motion = "idle";
    c->AddState(layer, "idle", 2.0f, true);
    c->AddState(layer, "walk", 0.6f, true);
    c->AddState(layer, "celebrate", 0.8f, true);
    c->SetDefaultState(layer, "idle");
    shared = c;
    return c;
}

// Scales the colour channels and keeps alpha. With f = 0.75 the hider_A body (0.25, 0.6, 1.0)
// gives limbs of (0.1875, 0.45, 0.75).
Color Shade(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// The position is relative to the parent, so the part moves with the figure. The mesh is taken
// over, while the material stays shared: both arms and both legs use one.
SkinnedMeshRenderer* Part(World& world, GameObject& parent, const char* name, vec3 at, std::shared_ptr<Mesh> mesh,
                          const std::shared_ptr<Material>& material) {
    GameObject* o = world.CreateObject(name, &parent.GetTransform());
    o->GetTransform().SetLocalPosition(at);
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(material);
    return r;
}

// Raw pointers to what BuildFigure made, for wiring up the character component; the struct owns
// none of it.
struct Figure {
    std::vector<SkinnedMeshRenderer*> renderers;  // body first
    Animator* animator = nullptr;
    Collider* trigger = nullptr;
};

// Builds the figure of height about `h` on `root`, with the trigger collider tagged `tag`.
Figure BuildFigure(World& world, GameObject& root, const SkinLook& look, float h, float radius, const char* tag) {
    Figure f;
    auto body = Material::Create("Standard", look.body);
    auto head = Material::Create("Standard", look.head);
    auto limbs = Material::Create("Standard", Shade(look.body, 0.75f));
    // Must stay the first entry, since both templates take renderers[0] as the body.
    f.renderers.push_back(Part(world, root, "Body", vec3(0, h * 0.5f, 0), Primitives::Capsule(radius, h * 0.55f), body));
    f.renderers.push_back(Part(world, root, "Head", vec3(0, h * 0.9f, 0), Primitives::Sphere(radius * 0.85f), head));
    f.renderers.push_back(Part(world, root, "ArmL", vec3(-radius * 1.2f, h * 0.55f, 0), Primitives::Box(vec3(0.1f, h * 0.3f, 0.1f)), limbs));
    f.renderers.push_back(Part(world, root, "ArmR", vec3(radius * 1.2f, h * 0.55f, 0), Primitives::Box(vec3(0.1f, h * 0.3f, 0.1f)), limbs));
    // A leg is 0.3 h tall and centred at 0.15 h, so its lower end sits at the root's origin. For a
    // hider with h = 0.8 it spans 0 to 0.24.
    f.renderers.push_back(Part(world, root, "LegL", vec3(-radius * 0.45f, h * 0.15f, 0), Primitives::Box(vec3(0.12f, h * 0.3f, 0.12f)), limbs));
    f.renderers.push_back(Part(world, root, "LegR", vec3(radius * 0.45f, h * 0.15f, 0), Primitives::Box(vec3(0.12f, h * 0.3f, 0.12f)), limbs));

    root.AddComponent<Rigidbody>();
    // The collider gets its own child so that the tag marks this object and not the root.
    GameObject* trigger = world.CreateObject("Trigger", &root.GetTransform());
    trigger->tag = tag;
    auto* sphere = trigger->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    // Centred at half height: a hider's sphere spans 0.18 to 0.62, leaving the feet and the top of
    // the head outside it.
    sphere->center = vec3(0, h * 0.5f, 0);
    f.trigger = sphere;

    f.animator = root.AddComponent<Animator>(CharacterController());
    root.AddComponent<CharacterPoser>();
    return f;
}

}  // namespace

// Each row is id, body colour and head colour. Limbs have no entry because BuildFigure derives
// them from the body colour.
std::vector<SkinLook> HiderSkins() {
    return {{"hider_A", {0.25f, 0.6f, 1.0f, 1}, {1.0f, 0.85f, 0.7f, 1}},  {"hider_B", {0.3f, 0.85f, 0.45f, 1}, {1.0f, 0.85f, 0.7f, 1}},
            {"hider_C", {1.0f, 0.75f, 0.2f, 1}, {1.0f, 0.85f, 0.7f, 1}},  {"hider_D", {0.75f, 0.4f, 0.95f, 1}, {0.9f, 0.75f, 0.6f, 1}},
            {"hider_E", {1.0f, 0.5f, 0.7f, 1}, {1.0f, 0.85f, 0.7f, 1}},   {"hider_F", {0.2f, 0.8f, 0.8f, 1}, {0.8f, 0.6f, 0.45f, 1}},
            {"hider_G", {0.95f, 0.95f, 0.95f, 1}, {1.0f, 0.85f, 0.7f, 1}}, {"hider_H", {0.45f, 0.3f, 0.2f, 1}, {0.8f, 0.6f, 0.45f, 1}}};
}

std::vector<SkinLook> SeekerSkins() {
    return {{"seeker_A", {0.85f, 0.2f, 0.2f, 1}, {0.95f, 0.8f, 0.65f, 1}}, {"seeker_B", {0.2f, 0.2f, 0.25f, 1}, {0.95f, 0.8f, 0.65f, 1}},
            {"seeker_C", {0.9f, 0.45f, 0.1f, 1}, {0.95f, 0.8f, 0.65f, 1}}, {"seeker_D", {0.5f, 0.1f, 0.5f, 1}, {0.85f, 0.7f, 0.55f, 1}},
            {"seeker_E", {0.1f, 0.35f, 0.2f, 1}, {0.95f, 0.8f, 0.65f, 1}}, {"seeker_F", {0.75f, 0.1f, 0.15f, 1}, {0.95f, 0.8f, 0.65f, 1}},
            {"seeker_G", {0.3f, 0.3f, 0.7f, 1}, {0.85f, 0.7f, 0.55f, 1}},  {"seeker_H", {0.6f, 0.6f, 0.6f, 1}, {0.95f, 0.8f, 0.65f, 1}}};
}

Template MakeHiderTemplate(const SkinLook& look) {
    Template t;
    t.name = look.id;
    // The double braces make a JSON object with the key "id"; a single pair would become an array
    // of two strings.
    t.data = {{"id", look.id}};
    // The skin is captured by value, so the template may outlive the argument. The JSON parameter
    // is ignored: editing data later does not change the hider that gets built.
    t.build = [look](World& world, const nlohmann::json&) {
        GameObject* root = world.CreateObject(Str("Hider ", look.id));
        Figure f = BuildFigure(world, *root, look, 0.8f, 0.22f, "Hider");
        GameObject* cage = world.CreateObject("Cage", &root->GetTransform());
        // The cage starts hidden. Its effect component goes on the root instead, which stays
        // active while the cage is not.
        cage->SetActive(false);
        auto* cageLook = cage->AddComponent<MeshRenderer>();
        cageLook->mesh = Primitives::Cylinder(0.4f, 1.0f, 8);
        cageLook->SetSharedMaterial(Material::Create("Standard", Color(0.55f, 0.55f, 0.6f, 0.6f)));
        cage->GetTransform().SetLocalPosition(vec3(0, 0.5f, 0));
        auto* cageEffect = root->AddComponent<CageEffect>();
        cageEffect->cageMeshObject = cage;

        auto* hider = root->AddComponent<Hider>();
        hider->id = look.id;
        hider->animator = f.animator;
        hider->mainCollider = f.trigger;
        hider->cageEffect = cageEffect;
        hider->rigidbody = root->GetComponent<Rigidbody>();
        hider->bodyRenderers.push_back(f.renderers[0]);
        // Takes the six body part objects. The trigger, cage and movement effects are not in the
        // list, so handling its entries does not touch the collider.
        for (auto* r : f.renderers) hider->seekerInvisibleObjects.push_back(r->GetGameObject());
        hider->poser = root->GetComponent<CharacterPoser>();

        // Start-of-movement particles and the speed boost's foot trails share one child.
        GameObject* effects = world.CreateObject("MovingEffect", &root->GetTransform());
        auto* moving = effects->AddComponent<MovingEffect>();
        ApplyMovingEffectLooks(*moving);
        hider->movingEffect = moving;
        auto* trails = effects->AddComponent<SpeedBoostEffect>();
        // The names here must match those BuildFigure gives the legs, as the result of Find is
        // used directly.
        trails->footLeftTransform = root->GetTransform().Find("LegL")->GetGameObject();
        trails->footRightTransform = root->GetTransform().Find("LegR")->GetGameObject();
        // Pairs each trail's name with the address of the field to fill, so one loop body serves
        // both feet.
        for (auto [name, slot] : {std::pair{"TrailL", &trails->vfxLeftTransform}, std::pair{"TrailR", &trails->vfxRightTransform}}) {
            GameObject* trail = world.CreateObject(name, &effects->GetTransform());
            auto* r = trail->AddComponent<MeshRenderer>();
            r->mesh = Primitives::Sphere(0.08f);
            r->SetSharedMaterial(Material::Create("Standard", Color(1.0f, 0.6f, 0.1f, 1.0f)));
            trail->SetActive(false);
            *slot = trail;
        }
        // The trails start off twice over: the component is disabled here and both trail objects
        // are inactive.
        trails->SetEnabled(false);
        AttachFootSteps(*hider);
        return root;
    };
    return t;
}

// Seekers are built larger than hiders (1.0 against 0.8 high, radius 0.3 against 0.22) and get no
// cage, movement effects or foot steps.
Template MakeSeekerTemplate(const SkinLook& look) {
    Template t;
    t.name = look.id;
    t.data = {{"id", look.id}};
    t.build = [look](World& world, const nlohmann::json&) {
        GameObject* root = world.CreateObject(Str("Seeker ", look.id));
        Figure f = BuildFigure(world, *root, look, 1.0f, 0.3f, "Seeker");
        auto* seeker = root->AddComponent<Seeker>();
        seeker->id = look.id;
        seeker->animator = f.animator;
        seeker->mainCollider = f.trigger;
        seeker->bodyRenderer = f.renderers[0];
        seeker->rigidbody = root->GetComponent<Rigidbody>();
        // The vision fan follows the seeker from the scene root and goes with it.
        if (RadarController* fan = AttachSeekerVision(world, *root))
            root->AddComponent<LinkedObjectCleanup>()->linked = fan->GetGameObject();
        // The root is returned even when no fan was attached; it then simply carries no cleanup
        // link.
        return root;
    };
    return t;
}

}  // namespace hideout
