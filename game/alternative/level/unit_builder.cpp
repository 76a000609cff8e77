/*
 * Assembles one unit as a small object tree and hands back its view with the references filled in.
 * Build makes the root with its movement components, then BuildFigure adds the visible parts and
 * AddRadar the two fans. The root stays inactive until all of this is wired. Units share one body
 * controller, while the figure and fan materials are created anew for each unit.
 */
#include "game/alternative/level/unit_builder.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/character_poser.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/alternative/units/circle_radar_view.h"
#include "game/alternative/units/radar_view.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {
namespace {

GameObject* Part(World& w, Transform& parent, const char* name, vec3 at) {
    GameObject* o = w.CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

MeshRenderer* Look(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Shifts a centred box down by half its height, so turning the part swings it from its top end.
// For a height of 0.34 the vertices move from -0.17..0.17 to -0.34..0. The vertices are edited in
// place, hence the new bounds and the change mark.
std::shared_ptr<Mesh> Hanging(vec3 size) {
    auto m = Primitives::Box(size);
    for (vec3& v : m->vertices) v.y -= size.y * 0.5f;  // pivots at its top: shoulder or hip
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// The figure: legs 0.35, body 0.45, head on top; the parts the poser moves carry its part names.
void BuildFigure(World& w, UnitView& unit, GameObject& figure, Color colour) {
    // The limbs take the unit's colour at 60% brightness with its alpha kept, since the last
    // factor is 1.
    auto body = Material::Create("Standard", colour);
    auto skin = Material::Create("Standard", Color(1.0f, 0.85f, 0.7f, 1.0f));
    auto limbs = Material::Create("Standard", colour * Color(0.6f, 0.6f, 0.6f, 1.0f));
    auto dark = Material::Create("Standard", Color(0.15f, 0.15f, 0.2f, 1.0f));
    Transform& t = figure.GetTransform();
    const float hip = 0.35f, bodyHeight = 0.45f, headRadius = 0.16f;
    // Heights stack up from the feet at 0: the body's centre is at 0.35 + 0.225 = 0.575 and the
    // head's at 0.8 + 0.136 = 0.936. The head's top then reaches 1.096, just under kHeight; keep
    // the two in step when resizing.
    GameObject* b = Part(w, t, "Body", vec3(0.0f, hip + bodyHeight * 0.5f, 0.0f));
    unit._meshRenderers.push_back(Look(*b, Primitives::Capsule(0.2f, bodyHeight, 12, 3), body));
    GameObject* head = Part(w, t, "Head", vec3(0.0f, hip + bodyHeight + headRadius * 0.85f, 0.0f));
    unit._meshRenderers.push_back(Look(*head, Primitives::Sphere(headRadius, 12, 8), skin));
    // A child of the head, so it turns with it; +z is the figure's front.
    GameObject* nose = Part(w, head->GetTransform(), "Nose", vec3(0.0f, 0.0f, headRadius));
    unit._meshRenderers.push_back(Look(*nose, Primitives::Box(vec3(0.08f, 0.06f, 0.1f)), dark));
    // Runs for -1 and 1 only, left then right. A leg is as long as the hip is high, so its lower
    // end meets the floor.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* arm = Part(w, t, side < 0 ? "ArmL" : "ArmR", vec3(side * 0.25f, hip + bodyHeight * 0.85f, 0.0f));
        unit._meshRenderers.push_back(Look(*arm, Hanging(vec3(0.08f, 0.34f, 0.08f)), limbs));
        GameObject* leg = Part(w, t, side < 0 ? "LegL" : "LegR", vec3(side * 0.1f, hip, 0.0f));
        unit._meshRenderers.push_back(Look(*leg, Hanging(vec3(0.1f, hip, 0.1f)), limbs));
    }
}

// A radar view on its own object a little above the floor, drawn as a see-through fan.
template <class V, class... Args>
V* AddRadar(World& w, Transform& unit, const char* name, Color colour, Args... args) {
    GameObject* o = Part(w, unit, name, vec3(0.0f, 0.06f, 0.0f));
    o->SetActive(false);  // hidden until the unit seeks; the view builds its mesh when first shown
    o->AddComponent<MeshFilter>();
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Vision Fan", colour));
    return o->AddComponent<V>(args...);
}

}  // namespace

// Built on the first call and kept for the whole run; a change to the returned controller reaches
// every unit.
std::shared_ptr<AnimatorController> UnitBuilder::BodyController() {
    static const std::shared_ptr<AnimatorController> body = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "unit body";
        c->AddLayer("Base Layer");
        c->AddState(0, "Idle", 1.6f, true).motion = "idle";
        c->AddState(0, "Walk", 0.55f, true).motion = "walk";
        c->AddState(0, "Died", 1.0f, true).motion = "caught";
        c->SetDefaultState(0, "Idle");
        c->Prepare();
        return c;
    }();
    return body;
}

UnitView* UnitBuilder::Build(World& w, Transform* parent, int index, vec3 position, float yaw, const UnitLook& look) {
    GameObject* o = w.CreateObject(Str("Unit ", index), parent);
    // Put together inactive, so the unit wakes complete (its graph switched off).
    o->SetActive(false);
    // Set in world space, unlike the parts' local offsets, so a moved parent does not shift the
    // unit.
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetEulerAngles(vec3(0.0f, yaw, 0.0f));
    auto* capsule = o->AddComponent<CharacterController>();
    capsule->radius = kRadius;
    capsule->height = kHeight;
    // Lifts the capsule by half its height, so it spans 0 to 1.1 above the unit's origin at the
    // feet.
    capsule->center = vec3(0.0f, kHeight * 0.5f, 0.0f);
    auto* agent = o->AddComponent<NavMeshAgent>();
    // Set apart from kRadius, so changing the capsule's width leaves the agent's as it is.
    agent->radius = 0.1f;
    agent->height = kHeight;
    // Stays null without a behaviour, and so does the unit's _enemyBehaviour.
    Animator* graph = look.behaviour ? o->AddComponent<Animator>(look.behaviour) : nullptr;
    auto* unit = o->AddComponent<UnitView>();
    unit->index = index;
    unit->_capsuleCollider = capsule;
    unit->meshAgent = agent;
    unit->_enemyBehaviour = graph;

    GameObject* figure = Part(w, o->GetTransform(), "Figure", vec3(0.0f));
    BuildFigure(w, *unit, *figure, look.colour);
    // A second animator, on the figure instead of the root, keeps the body's states apart from the
    // behaviour graph.
    unit->_bodyController = figure->AddComponent<Animator>(BodyController());
    figure->AddComponent<CharacterPoser>();

    unit->_radar = AddRadar<RadarView>(w, o->GetTransform(), "Radar", Color(1.0f, 0.3f, 0.2f, 0.45f), kRadarSize);
    unit->_circleRadar = AddRadar<CircleRadarView>(w, o->GetTransform(), "CircleRadar", Color(1.0f, 0.6f, 0.3f, 0.25f),
                                                   kCircleRadius, kCircleSegments);
    o->SetActive(true);
    return unit;
}

}  // namespace hideout::alt
