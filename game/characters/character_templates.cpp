/*
 * Turns JSON skin records into playable characters made of primitive meshes. The built-in tables
 * supply the records, a template pairs a record with a build function, and BuildCharacter reads
 * the fields through RecordReader and assembles the object. The figure is built before the
 * gameplay components are wired, because Parts carries the renderers and legs that the hider, the
 * seeker and the trails refer to. The animator controller and the loaded sounds live in
 * function-local statics and are shared between characters, while meshes and materials are
 * requested anew for each figure.
 */
#include "game/characters/character_templates.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/character_poser.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/characters/cage_effect.h"
#include "game/characters/character_trigger.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/characters/speed_boost_effect.h"
#include "game/common/game_layers.h"
#include "game/paint/moving_effect.h"
#include "game/paint/paint_setup.h"

namespace hideout {

namespace {

using nlohmann::json;

// Writes one skin under the field names that BuildCharacter and BuildFigure read back, so a
// renamed key must change in both places. Alpha is dropped here, and RecordReader::Colour puts 1
// in its place.
json Skin(const std::string& id, const char* kind, Color body, Color head, Color limbs, const char* accessory,
          Color accessoryColour, float height, float width, float headSize) {
    auto rgb = [](Color c) { return json::array({c.r, c.g, c.b}); };
    return json{{"id", id},
                {"kind", kind},
                {"body", rgb(body)},
                {"head", rgb(head)},
                {"limbs", rgb(limbs)},
                {"accessory", accessory},
                {"accessoryColour", rgb(accessoryColour)},
                {"height", height},
                {"width", width},
                {"headSize", headSize}};
}

// Stock head colours for the tables below; kSkin is also the fallback when a record has no usable
// head colour.
constexpr Color kSkin{1.0f, 0.84f, 0.68f, 1.0f};
constexpr Color kSkinDark{0.72f, 0.52f, 0.36f, 1.0f};

// Reads a field of a skin record, logging a wrong type once per field and skin.
struct RecordReader {
    // Held by reference, so the reader must not outlive the record it was made from.
    const json& record;
    // Used in the warnings to tell which skin has the bad field; it may be empty.
    std::string id;

    // A missing field gives the fallback silently, a bad one gives it with a warning. Both limits
    // are allowed values, and a number outside them is replaced, not clamped: a hider height of 5
    // with limits 0.3 to 3 becomes 0.9, not 3.
    float Number(const char* field, float fallback, float lo, float hi) const {
        auto it = record.find(field);
        if (it == record.end()) return fallback;
        // The type test has to come first, since converting a JSON string or array to float would
        // throw. The finite test catches a number too large for a float.
        if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < lo || it->get<float>() > hi) {
            Log::Warning(Str("character skin '", id, "': ", field, ": expected a number in ", lo, "..", hi, "; using ",
                             fallback));
            return fallback;
        }
        return it->get<float>();
    }
    // Expects exactly three numbers and returns an opaque colour. The components are not limited
    // to 0..1, so a larger value passes through as it is.
    Color Colour(const char* field, Color fallback) const {
        auto it = record.find(field);
        if (it == record.end()) return fallback;
        // The size is tested before the elements are read, because indexing a const JSON array
        // past its end is undefined.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Log::Warning(Str("character skin '", id, "': ", field, ": expected [r, g, b]; using the default"));
            return fallback;
        }
        return Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f);
    }
    // Checks the type but not the word itself. The callers deal with unknown words: AddAccessory
    // warns about them, and BuildCharacter takes a kind other than "seeker" as a hider.
    std::string Text(const char* field, const char* fallback) const {
        auto it = record.find(field);
        if (it == record.end()) return fallback;
        if (!it->is_string()) {
            Log::Warning(Str("character skin '", id, "': ", field, ": expected a string; using '", fallback, "'"));
            return fallback;
        }
        return it->get<std::string>();
    }
};

// One controller for every character: the three play states, the level's start pose and the
// caught slump. Shared, read-only.
std::shared_ptr<AnimatorController> SharedController() {
    // The lambda runs on the first call, and later calls return the same controller. A change made
    // through the returned pointer would therefore show on every character that uses it.
    static std::shared_ptr<AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Character";
        c->AddBool("ground", true);
        const int layer = c->AddLayer("Base Layer");
        c->AddState(layer, "idle", 2.0f, true);
        c->AddState(layer, "walk", 0.6f, true);
        c->AddState(layer, "celebrate", 0.8f, true);
        c->AddState(layer, "caught", 2.0f, true);
        // State names are told apart by case here: this is a second state beside "idle", with its
        // motion set to "idle" as well.
        c->AddState(layer, "Idle", 2.0f, true).motion = "idle";
        c->SetDefaultState(layer, "idle");
        return c;
    }();
    return shared;
}

// The shipped sound `name` (content/sounds), read once per file for every character built.
std::shared_ptr<AudioClip> ShippedSound(World& world, const std::string& name) {
    // Lives until the program ends and holds a reference to each clip, so a clip stays loaded
    // after the characters that used it are gone.
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> loaded;
    const std::string stem = world.ContentPath("sounds/" + name);
    auto it = loaded.find(stem);
    // Whatever LoadSound returns is stored, even a null pointer, so a later request for the same
    // path does not try the file again.
    if (it == loaded.end()) it = loaded.emplace(stem, AudioClip::LoadSound(stem)).first;
    return it->second;
}

// Adds a further source to the object instead of reusing one, which lets MakeCage put two sounds
// on one holder. The source stays silent until its owner calls Play.
AudioSource* EffectSound(World& world, GameObject& o, std::shared_ptr<AudioClip> clip) {
    auto* a = o.AddComponent<AudioSource>();
    a->playOnAwake = false;
    a->clip = std::move(clip);
    a->outputAudioMixerGroup = AudioSystem::Get(world).Mixer().Effects();
    return a;
}

// Edits the mesh in place and hands back the same pointer, so a mesh that is also used elsewhere
// would move there too. BuildFigure uses it to put a limb's pivot at its upper end.
std::shared_ptr<Mesh> Shifted(const std::shared_ptr<Mesh>& m, vec3 by) {
    for (vec3& v : m->vertices) v += by;
    // The old bounds describe the unshifted vertices, so they are worked out again before the mesh
    // is marked as changed.
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

// Creates a child object; the position is local to the parent, so the part moves and turns with
// it.
GameObject* Node(World& world, Transform& parent, const char* name, vec3 at) {
    GameObject* o = world.CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

// Rigid pieces such as the cage bars get a skinned renderer too, which gives figure parts the one
// type that Parts and the body renderer fields hold.
SkinnedMeshRenderer* Look(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = o.AddComponent<SkinnedMeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A one-off burst: plays only when asked.
ParticleSystem* Burst(World& world, Transform& parent, const char* name, vec3 at, Color colour, int count, float size,
                      float speed, float lifetime) {
    // The system gets an object of its own, so it can be placed, and in the caption's case
    // switched off, apart from its siblings.
    GameObject* o = Node(world, parent, name, at);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = lifetime;
    // With no steady emission, the particles come from the single burst at time 0: a count of 18
    // gives 18 particles per Play.
    p->rateOverTime = 0.0f;
    p->bursts = {ParticleBurst{0.0f, count}};
    p->startColor = colour;
    p->startSize = size;
    p->startSpeed = speed;
    p->startLifetime = lifetime;
    // Particles shrink to 0.3 of their starting size and fade out fully by the end of their life,
    // so they do not pop out of view.
    p->endSizeMultiplier = 0.3f;
    p->endAlphaMultiplier = 0.0f;
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 0.2f;
    // In world space, particles already emitted stay behind when the character walks on.
    p->simulationSpace = ParticleSimulationSpace::World;
    return p;
}

// Pointers gathered while the figure is built, for wiring up the components afterwards. The
// world's objects own what they point to. Index 0 of the renderers is used as the body renderer,
// so the order of the list matters.
struct Parts {
    std::vector<SkinnedMeshRenderer*> renderers;  // Body first
    GameObject* head = nullptr;
    GameObject* body = nullptr;
    GameObject* legL = nullptr;
    GameObject* legR = nullptr;
};

// Builds the accessory from primitives sized in head radii, so it grows with the head; the
// backpack and the tail have fixed sizes. At a head radius of 0.17, the cap sits 0.55 * 0.17 =
// 0.0935 above the head's centre. One kind applies per skin, and its pieces share one material.
void AddAccessory(World& world, Parts& parts, const std::string& skinId, const std::string& kind,
                  const std::shared_ptr<Material>& m, float headRadius, float bodyHalfDepth) {
    Transform& head = parts.head->GetTransform();
    auto add = [&](Transform& parent, const char* name, vec3 at, std::shared_ptr<Mesh> mesh, vec3 euler = vec3(0.0f)) {
        GameObject* o = Node(world, parent, name, at);
        o->GetTransform().SetLocalEulerAngles(euler);
        // Accessory pieces join the figure's renderers, so a hider's hat ends up in
        // seekerInvisibleObjects together with its body.
        parts.renderers.push_back(Look(*o, std::move(mesh), m));
    };
    const float r = headRadius;
    if (kind == "cap") {
        add(head, "Cap", vec3(0, r * 0.55f, 0), Primitives::Cylinder(r * 0.95f, r * 0.5f, 12));
        add(head, "Visor", vec3(0, r * 0.35f, r * 0.9f), Primitives::Box(vec3(r * 1.2f, r * 0.08f, r * 0.8f)));
    } else if (kind == "tophat") {
        add(head, "Brim", vec3(0, r * 0.75f, 0), Primitives::Cylinder(r * 1.35f, r * 0.08f, 16));
        add(head, "Hat", vec3(0, r * 1.35f, 0), Primitives::Cylinder(r * 0.8f, r * 1.2f, 12));
    } else if (kind == "beanie") {
        add(head, "Beanie", vec3(0, r * 0.55f, 0), Primitives::Sphere(r * 0.95f, 10, 6));
        add(head, "Pompom", vec3(0, r * 1.45f, 0), Primitives::Sphere(r * 0.3f, 8, 5));
    } else if (kind == "bunny_ears" || kind == "mouse_ears") {
        // Both kinds share one loop: bunny ears are tall boxes tilted 12 degrees in opposite
        // directions, mouse ears are thin discs turned 90 degrees about x so that their round face
        // points forward.
        const bool bunny = kind == "bunny_ears";
        const vec3 size = bunny ? vec3(r * 0.35f, r * 1.6f, r * 0.2f) : vec3(r * 0.8f, r * 0.8f, r * 0.15f);
        // The side takes the values -1 and 1, which mirrors position and tilt about the head's
        // middle; the left piece has negative x.
        for (int side = -1; side <= 1; side += 2) {
            add(head, side < 0 ? "EarL" : "EarR", vec3(side * r * 0.55f, r * (bunny ? 1.3f : 0.95f), 0),
                bunny ? Primitives::Box(size) : Primitives::Cylinder(size.x * 0.5f, size.z, 12),
                bunny ? vec3(0, 0, side * -12.0f) : vec3(90, 0, 0));
        }
    } else if (kind == "antenna" || kind == "double_antenna") {
        const int n = kind == "antenna" ? 1 : 2;
        for (int i = 0; i < n; ++i) {
            // A single antenna stands in the middle, a pair at -0.45 and +0.45 head radii. The tip
            // uses the same x, so it stays on its rod.
            const float x = n == 1 ? 0.0f : (i == 0 ? -0.45f : 0.45f) * r;
            add(head, "Antenna", vec3(x, r * 1.4f, 0), Primitives::Cylinder(r * 0.06f, r * 0.9f, 6));
            add(head, "AntennaTip", vec3(x, r * 1.9f, 0), Primitives::Sphere(r * 0.18f, 8, 5));
        }
    } else if (kind == "crown") {
        add(head, "Crown", vec3(0, r * 0.85f, 0), Primitives::Cylinder(r * 0.8f, r * 0.3f, 10));
        for (int i = 0; i < 5; ++i) {
            // Five points at 0, 72, 144, 216 and 288 degrees; sine goes to x and cosine to z, so
            // the first one is at the front.
            const float a = glm::radians(72.0f * float(i));
            add(head, "CrownPoint", vec3(std::sin(a) * r * 0.65f, r * 1.15f, std::cos(a) * r * 0.65f),
                Primitives::Cone(r * 0.18f, r * 0.4f, 6));
        }
    } else if (kind == "horns") {
        for (int side = -1; side <= 1; side += 2)
            add(head, side < 0 ? "HornL" : "HornR", vec3(side * r * 0.6f, r * 0.9f, 0),
                Primitives::Cone(r * 0.2f, r * 0.7f, 8), vec3(0, 0, side * -25.0f));
    } else if (kind == "halo") {
        add(head, "Halo", vec3(0, r * 1.5f, 0), Primitives::Cylinder(r * 0.8f, r * 0.06f, 16));
    } else if (kind == "bow") {
        // The two cones are laid on their sides, turned 90 degrees in opposite directions, to form
        // the halves of the bow.
        for (int side = -1; side <= 1; side += 2)
            add(head, side < 0 ? "BowL" : "BowR", vec3(side * r * 0.3f, r * 0.95f, 0),
                Primitives::Cone(r * 0.3f, r * 0.5f, 6), vec3(0, 0, side * 90.0f));
    } else if (kind == "glasses") {
        for (int side = -1; side <= 1; side += 2)
            add(head, side < 0 ? "LensL" : "LensR", vec3(side * r * 0.4f, r * 0.1f, r * 0.9f),
                Primitives::Box(vec3(r * 0.55f, r * 0.35f, r * 0.1f)));
    } else if (kind == "propeller") {
        add(head, "Cap", vec3(0, r * 0.6f, 0), Primitives::Sphere(r * 0.8f, 10, 5));
        add(head, "Propeller", vec3(0, r * 1.25f, 0), Primitives::Box(vec3(r * 1.8f, r * 0.05f, r * 0.25f)));
    } else if (kind == "visor") {
        add(head, "Visor", vec3(0, r * 0.1f, r * 0.8f), Primitives::Box(vec3(r * 1.6f, r * 0.45f, r * 0.35f)));
    } else if (kind == "police_cap") {
        add(head, "Cap", vec3(0, r * 0.7f, 0), Primitives::Cylinder(r * 1.05f, r * 0.45f, 12));
        add(head, "Badge", vec3(0, r * 0.75f, r * 1.0f), Primitives::Box(vec3(r * 0.35f, r * 0.3f, r * 0.08f)));
        add(head, "Visor", vec3(0, r * 0.45f, r * 0.95f), Primitives::Box(vec3(r * 1.3f, r * 0.08f, r * 0.6f)));
    } else if (kind == "backpack" || kind == "tail") {
        // These two hang from the body instead of the head, behind it on -z. With a half depth of
        // 0.2 the backpack's centre is at -0.28, and its 0.16 depth spans -0.36 to -0.20, so it
        // just touches the back.
        Transform& body = parts.body->GetTransform();
        if (kind == "backpack")
            add(body, "Backpack", vec3(0, 0.0f, -bodyHalfDepth - 0.08f), Primitives::Box(vec3(0.3f, 0.32f, 0.16f)));
        else
            add(body, "Tail", vec3(0, -0.12f, -bodyHalfDepth - 0.1f), Primitives::Cone(0.07f, 0.3f, 6),
                vec3(-120, 0, 0));
    } else if (!kind.empty() && kind != "none") {
        // An unknown kind costs the skin its accessory but not the character. An empty word and
        // "none", the default when the field is missing, pass without a warning.
        Log::Warning(
            Str("character skin '", skinId, "': accessory: unknown kind '", kind, "'; the skin goes without one"));
    }
}

// Body, head and limbs of a figure `height` units tall and `width` wide.
Parts BuildFigure(World& world, GameObject& root, const RecordReader& in, float height, float width, float headSize,
                  const std::string& accessory) {
    // The limbs material is shared by both arms and both legs, and the extra one by the
    // accessory's pieces.
    Parts parts;
    auto body = Material::Create("Standard", in.Colour("body", Color(0.3f, 0.6f, 1.0f, 1.0f)));
    auto head = Material::Create("Standard", in.Colour("head", kSkin));
    auto limbs = Material::Create("Standard", in.Colour("limbs", Color(0.25f, 0.25f, 0.3f, 1.0f)));
    auto extra = Material::Create("Standard", in.Colour("accessoryColour", Color(0.9f, 0.2f, 0.2f, 1.0f)));
    Transform& t = root.GetTransform();

    // Legs and body take fixed shares of the height, while the radii follow the width. For height
    // 0.9, width 1 and headSize 1 the legs are 0.288 long, the body is 0.342 high, its radius is
    // 0.2 and the head's is 0.17.
    const float legLength = height * 0.32f;
    const float bodyHeight = height * 0.38f;
    const float bodyRadius = width * 0.2f;
    const float headRadius = width * 0.17f * headSize;
    const float hip = legLength;
    // The arms attach at 85% of the body's height, a little below its top: 0.288 + 0.342 * 0.85 =
    // 0.5787 in the same example.
    const float shoulder = hip + bodyHeight * 0.85f;

    // The body goes in before the other renderers; BuildCharacter relies on finding it at index 0.
    parts.body = Node(world, t, "Body", vec3(0, hip + bodyHeight * 0.5f, 0));
    parts.renderers.push_back(Look(*parts.body, Primitives::Capsule(bodyRadius, bodyHeight, 10, 3), body));
    // Raising the head by 0.85 of its radius, not the full radius, sinks it slightly into the body
    // so that no gap shows. In the example its centre is at 0.63 + 0.1445 = 0.7745.
    parts.head = Node(world, t, "Head", vec3(0, hip + bodyHeight + headRadius * 0.85f, 0));
    parts.renderers.push_back(Look(*parts.head, Primitives::Sphere(headRadius, 12, 8), head));

    const float armLength = bodyHeight * 0.8f;
    for (int side = -1; side <= 1; side += 2) {
        // Arms and legs pivot at the shoulder and the hip, hanging along their local -y.
        GameObject* arm = Node(world, t, side < 0 ? "ArmL" : "ArmR", vec3(side * (bodyRadius + 0.05f), shoulder, 0));
        // The box's height and the shift both include the width, so the top of the arm stays at
        // the shoulder. With height 1.3 and width 1.35 the arm is 0.3952 * 1.35 = 0.5335 long and
        // moves down by half of that.
        parts.renderers.push_back(
            Look(*arm,
                 Shifted(Primitives::Box(vec3(0.08f, armLength, 0.08f) * width), vec3(0, -armLength * 0.5f * width, 0)),
                 limbs));
        // The hip is one leg length above the root and the leg hangs exactly that far, which puts
        // the soles at the root's own height.
        GameObject* leg = Node(world, t, side < 0 ? "LegL" : "LegR", vec3(side * bodyRadius * 0.5f, hip, 0));
        parts.renderers.push_back(Look(
            *leg, Shifted(Primitives::Box(vec3(0.1f * width, legLength, 0.1f * width)), vec3(0, -legLength * 0.5f, 0)),
            limbs));
        (side < 0 ? parts.legL : parts.legR) = leg;
    }
    // Comes last because it needs the head and body objects, and because appending its pieces
    // afterwards leaves the body at index 0.
    AddAccessory(world, parts, in.id, accessory, extra, headRadius, bodyRadius);
    return parts;
}

// The collider sits on a child so that it can have a tag and a layer different from the root's;
// Character::SetLayers sets the two layers separately.
GameObject* MakeTrigger(World& world, GameObject& root, const char* tag, float radius, float height) {
    GameObject* trigger = Node(world, root.GetTransform(), "Trigger", vec3(0.0f));
    trigger->tag = tag;
    auto* sphere = trigger->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    // Centred at half the figure's height, for example at 0.45 for a hider 0.9 tall, because the
    // root's origin is at the feet.
    sphere->center = vec3(0, height * 0.5f, 0);
    trigger->AddComponent<CharacterTrigger>();
    return trigger;
}

// The holder stays active and carries the sounds and the particle objects; the bars sit under a
// child that can be hidden. CageEffect can thus hide the cage while the rescue burst and sound
// still play.
CageEffect* MakeCage(World& world, GameObject& root, float height) {
    GameObject* holder = Node(world, root.GetTransform(), "CageEffect", vec3(0.0f));
    auto* cage = holder->AddComponent<CageEffect>();
    GameObject* mesh = Node(world, holder->GetTransform(), "Cage", vec3(0.0f));
    auto bars = Material::Create("Standard", Color(0.55f, 0.58f, 0.65f, 1.0f));
    // The cage is 15% taller than the figure, 1.035 for a height of 0.9, but its radius is the
    // same for each skin, whatever its width.
    const float r = 0.42f, h = height * 1.15f;
    // Eight bars stand 45 degrees apart on the circle, each centred at half the cage's height so
    // that it reaches from the ground to the top.
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.0f * float(i));
        GameObject* bar = Node(world, mesh->GetTransform(), "Bar", vec3(std::sin(a) * r, h * 0.5f, std::cos(a) * r));
        Look(*bar, Primitives::Cylinder(0.03f, h, 6), bars);
    }
    // The lid's radius of 0.46 just covers the bars, whose outer edge is at 0.42 + 0.03 = 0.45.
    Look(*Node(world, mesh->GetTransform(), "Top", vec3(0, h, 0)), Primitives::Cylinder(r + 0.04f, 0.06f, 12), bars);
    Look(*Node(world, mesh->GetTransform(), "Bottom", vec3(0, 0.02f, 0)), Primitives::Cylinder(r + 0.04f, 0.05f, 12),
         bars);
    // Hidden until CageEffect::Play turns it on.
    mesh->SetActive(false);
    cage->cageMeshObject = mesh;
    cage->particleSmoke = Burst(world, holder->GetTransform(), "Smoke", vec3(0, 0.3f, 0),
                                Color(0.85f, 0.85f, 0.85f, 0.8f), 18, 0.35f, 1.2f, 0.8f);
    ParticleSystem* text = Burst(world, holder->GetTransform(), "Caption", vec3(0, h + 0.35f, 0),
                                 Color(1.0f, 0.95f, 0.3f, 1.0f), 6, 0.25f, 0.6f, 1.2f);
    // Switched off like the cage. Burst has turned playOnAwake off, so activating the object later
    // does not fire the caption before its delay is over.
    text->GetGameObject()->SetActive(false);
    cage->particleText = text;
    cage->particleRescue = Burst(world, holder->GetTransform(), "Freed", vec3(0, 0.4f, 0),
                                 Color(0.4f, 1.0f, 0.5f, 1.0f), 24, 0.2f, 2.5f, 0.7f);
    // Both sources are on the holder, not on the cage mesh, since Stop deactivates the mesh just
    // before it plays the rescue sound.
    cage->audioSourceCaught = EffectSound(world, *holder, ShippedSound(world, "caught"));
    cage->audioSourceRescued = EffectSound(world, *holder, ShippedSound(world, "rescued"));
    return cage;
}

// Trails behind the feet while a speed boost lasts; the effect starts disabled.
SpeedBoostEffect* MakeTrails(World& world, GameObject& holder, const Parts& parts, Color colour) {
    // Goes on whichever object the caller passes: the root for a seeker, the moving effect's
    // holder for a hider.
    auto* effect = holder.AddComponent<SpeedBoostEffect>();
    effect->footLeftTransform = parts.legL;
    effect->footRightTransform = parts.legR;
    for (int side = 0; side < 2; ++side) {
        GameObject* o = Node(world, holder.GetTransform(), side == 0 ? "TrailL" : "TrailR", vec3(0.0f));
        auto* p = o->AddComponent<ParticleSystem>();
        p->simulationSpace = ParticleSimulationSpace::World;
        p->startColor = colour;
        p->startSize = 0.12f;
        // Without any speed of their own, the particles hang in world space where they were
        // emitted, and the character's movement draws them out into a trail.
        p->startSpeed = 0.0f;
        p->startLifetime = 0.4f;
        // 40 particles a second living 0.4 s keep about 16 alive on each side.
        p->rateOverTime = 40.0f;
        p->endSizeMultiplier = 0.2f;
        p->endAlphaMultiplier = 0.0f;
        p->shape = ParticleShape::None;
        (side == 0 ? effect->vfxLeftTransform : effect->vfxRightTransform) = o;
    }
    // Done after both trails are wired, so the effect is complete by the time something enables
    // it.
    effect->SetEnabled(false);
    return effect;
}

// Puts the moving bursts and the speed trails on one holder under the root. BuildCharacter fetches
// the MovingEffect component back from the returned object.
GameObject* MakeMovingEffect(World& world, GameObject& root, const Parts& parts, Color trail) {
    GameObject* holder = Node(world, root.GetTransform(), "MovingEffect", vec3(0.0f));
    ParticleSystem* smoke = Burst(world, holder->GetTransform(), "Smoke", vec3(0, 0.05f, 0),
                                  Color(0.9f, 0.88f, 0.82f, 0.7f), 8, 0.25f, 0.8f, 0.5f);
    ParticleSystem* wave = Burst(world, holder->GetTransform(), "Wave", vec3(0, 0.02f, 0),
                                 Color(0.7f, 0.9f, 1.0f, 0.8f), 10, 0.3f, 1.2f, 0.6f);
    auto* moving = holder->AddComponent<MovingEffect>();
    moving->particleSmoke = smoke;
    moving->particleWave = wave;
    // Called when the component already has both of its particle systems.
    ApplyMovingEffectLooks(*moving);
    MakeTrails(world, *holder, parts, trail);
    return holder;
}

}  // namespace

// The list is built on the first call and lives as long as the program, so the returned reference
// stays valid. The order of the rows is the order of the records and of the templates made from
// them.
const std::vector<json>& HiderSkinRecords() {
    static const std::vector<json> records = [] {
        struct Row {
            // Becomes the end of the id, so 'A' gives "hider_A". Letters must stay unique if ids
            // are to tell the skins apart.
            char letter;
            Color body, head, limbs;
            const char* accessory;
            Color extra;
            float height, width, headSize;
        };
        // Heights run from 0.8 to 1.05 and widths from 0.85 to 1.3, well inside the 0.3 to 3 that
        // BuildCharacter accepts. A row beyond those limits would be built with the default size
        // and a warning. The accessory word must be one that AddAccessory knows.
        const Row rows[] = {
            {'A',
             {0.2f, 0.55f, 1.0f, 1},
             kSkin,
             {0.15f, 0.25f, 0.55f, 1},
             "cap",
             {1.0f, 0.25f, 0.2f, 1},
             0.9f,
             1.0f,
             1.0f},
            {'B',
             {0.35f, 0.85f, 0.4f, 1},
             kSkin,
             {0.2f, 0.5f, 0.25f, 1},
             "bunny_ears",
             {1, 1, 1, 1},
             0.88f,
             0.95f,
             1.05f},
            {'C',
             {1.0f, 0.82f, 0.15f, 1},
             kSkin,
             {0.55f, 0.4f, 0.1f, 1},
             "antenna",
             {0.2f, 0.2f, 0.2f, 1},
             0.85f,
             1.1f,
             1.1f},
            {'D',
             {0.65f, 0.35f, 0.95f, 1},
             kSkinDark,
             {0.35f, 0.2f, 0.5f, 1},
             "crown",
             {1.0f, 0.8f, 0.1f, 1},
             0.95f,
             0.95f,
             1.0f},
            {'E',
             {1.0f, 0.5f, 0.75f, 1},
             kSkin,
             {0.6f, 0.25f, 0.4f, 1},
             "bow",
             {0.95f, 0.1f, 0.45f, 1},
             0.82f,
             0.9f,
             1.15f},
            {'G',
             {0.96f, 0.96f, 0.96f, 1},
             kSkin,
             {0.5f, 0.5f, 0.55f, 1},
             "backpack",
             {1.0f, 0.5f, 0.1f, 1},
             0.9f,
             1.05f,
             1.0f},
            {'I',
             {1.0f, 0.5f, 0.1f, 1},
             kSkinDark,
             {0.5f, 0.22f, 0.05f, 1},
             "horns",
             {0.95f, 0.92f, 0.8f, 1},
             0.92f,
             1.15f,
             0.95f},
            {'J',
             {0.1f, 0.75f, 0.72f, 1},
             kSkin,
             {0.05f, 0.4f, 0.4f, 1},
             "halo",
             {1.0f, 0.95f, 0.4f, 1},
             0.9f,
             0.9f,
             1.0f},
            {'K',
             {0.85f, 0.12f, 0.15f, 1},
             kSkin,
             {0.2f, 0.05f, 0.05f, 1},
             "tophat",
             {0.1f, 0.1f, 0.12f, 1},
             0.95f,
             1.0f,
             0.95f},
            {'M',
             {0.65f, 0.9f, 0.2f, 1},
             kSkin,
             {0.35f, 0.5f, 0.1f, 1},
             "mouse_ears",
             {0.45f, 0.45f, 0.5f, 1},
             0.8f,
             1.0f,
             1.2f},
            {'N',
             {0.12f, 0.18f, 0.45f, 1},
             kSkinDark,
             {0.08f, 0.1f, 0.25f, 1},
             "glasses",
             {0.1f, 0.1f, 0.1f, 1},
             1.0f,
             0.9f,
             0.95f},
            {'P',
             {1.0f, 0.72f, 0.55f, 1},
             kSkin,
             {0.6f, 0.4f, 0.3f, 1},
             "propeller",
             {0.2f, 0.6f, 1.0f, 1},
             0.85f,
             1.05f,
             1.1f},
            {'Q',
             {0.55f, 0.35f, 0.2f, 1},
             kSkinDark,
             {0.3f, 0.18f, 0.1f, 1},
             "tail",
             {0.55f, 0.35f, 0.2f, 1},
             0.88f,
             1.2f,
             1.0f},
            {'R',
             {0.35f, 0.85f, 1.0f, 1},
             kSkin,
             {0.15f, 0.4f, 0.55f, 1},
             "beanie",
             {0.95f, 0.3f, 0.3f, 1},
             0.9f,
             1.0f,
             1.0f},
            {'S',
             {0.6f, 0.62f, 0.68f, 1},
             {0.75f, 0.78f, 0.82f, 1},
             {0.3f, 0.32f, 0.36f, 1},
             "double_antenna",
             {0.2f, 1.0f, 0.4f, 1},
             0.95f,
             1.05f,
             1.05f},
            {'U',
             {1.0f, 0.85f, 0.35f, 1},
             kSkin,
             {0.6f, 0.45f, 0.1f, 1},
             "crown",
             {0.85f, 0.1f, 0.85f, 1},
             0.8f,
             1.3f,
             1.1f},
            {'X',
             {0.12f, 0.12f, 0.14f, 1},
             {0.3f, 0.3f, 0.34f, 1},
             {0.05f, 0.05f, 0.06f, 1},
             "horns",
             {0.9f, 0.1f, 0.1f, 1},
             1.05f,
             0.85f,
             0.9f},
        };
        std::vector<json> out;
        // Rows are turned into JSON so that built-in skins take the same path through
        // BuildCharacter as a record from elsewhere.
        for (const Row& r : rows)
            out.push_back(Skin(std::string("hider_") + r.letter, "hider", r.body, r.head, r.limbs, r.accessory, r.extra,
                               r.height, r.width, r.headSize));
        return out;
    }();
    return records;
}

// Works like the hider list, with the kind "seeker" selecting the other branch of BuildCharacter.
// At 1.3 to 1.4, these figures stand taller than the hiders' 1.05 at most.
const std::vector<json>& SeekerSkinRecords() {
    static const std::vector<json> records = {
        Skin("seeker_F", "seeker", {0.8f, 0.1f, 0.12f, 1}, kSkin, {0.15f, 0.15f, 0.2f, 1}, "police_cap",
             {0.1f, 0.15f, 0.4f, 1}, 1.3f, 1.35f, 1.0f),
        Skin("seeker_L", "seeker", {0.25f, 0.1f, 0.35f, 1}, {0.6f, 0.85f, 0.45f, 1}, {0.12f, 0.05f, 0.18f, 1}, "horns",
             {0.95f, 0.9f, 0.75f, 1}, 1.4f, 1.25f, 1.15f),
        Skin("seeker_O", "seeker", {0.2f, 0.22f, 0.26f, 1}, {0.55f, 0.58f, 0.62f, 1}, {0.1f, 0.1f, 0.12f, 1}, "visor",
             {0.1f, 0.95f, 1.0f, 1}, 1.35f, 1.5f, 0.95f),
    };
    return records;
}

FootStepParticleController* AttachHiderFootSteps(Hider& hider) {
    Ref<Hider> self(&hider);
    // The lambda holds a Ref instead of a raw pointer, so once the hider is gone the test gives
    // false and does not touch a dead object.
    return AttachFootSteps(*hider.GetGameObject(), [self] { return self && self->isOnLand; });
}

// Builds the whole object tree for one record and returns its root, or nullptr when the record is
// not a JSON object. Bad or missing fields do not stop the build; they fall back to defaults.
// Trigger, figure and animator are common to both kinds, and the rest depends on the kind.
GameObject* BuildCharacter(World& world, const json& record) {
    if (!record.is_object()) {
        Log::Error("character skin: the record is not an object; nothing is built");
        return nullptr;
    }
    // The key is checked before it is read, because indexing a const JSON object with a missing
    // key is undefined. Without a usable id the character is still built, with an empty one.
    const std::string id = record.contains("id") && record["id"].is_string() ? record["id"].get<std::string>() : "";
    // A character needs the game's layers and tags wherever it is built (the shop preview, the
    // portrait tool), not only in a level; defining them again is harmless.
    DefineGameLayers(world);
    RecordReader in{record, id};
    // A missing or unknown kind gives a hider, since the comparison is with "seeker" alone.
    const bool isSeeker = in.Text("kind", "hider") == "seeker";
    // The default height depends on the kind, so the kind has to be read first.
    const float height = in.Number("height", isSeeker ? 1.3f : 0.9f, 0.3f, 3.0f);
    const float width = in.Number("width", 1.0f, 0.3f, 3.0f);
    const float headSize = in.Number("headSize", 1.0f, 0.3f, 3.0f);

    GameObject* root = world.CreateObject(Str(isSeeker ? "Seeker " : "Hider ", id));
    auto* body = root->AddComponent<Rigidbody>();
    // A kinematic body is moved by code, not by forces or gravity. It is also what
    // CharacterOfCollider uses to get from a collider to the character, so it must be on the same
    // object as the Hider or Seeker.
    body->isKinematic = true;
    // The trigger's radius follows the width: 0.3 for width 1, 0.405 for width 1.35.
    GameObject* trigger = MakeTrigger(world, *root, isSeeker ? "Seeker" : "Hider", width * 0.3f, height);
    Parts parts = BuildFigure(world, *root, in, height, width, headSize, in.Text("accessory", "none"));
    auto* animator = root->AddComponent<Animator>(SharedController());
    CharacterPoser* poser = root->AddComponent<CharacterPoser>();
    // Colours the hider's speed trails. The fallback here is white, whereas BuildFigure falls back
    // to red for the accessory itself.
    const Color accent = in.Colour("accessoryColour", Color(1.0f));

    if (isSeeker) {
        auto* seeker = root->AddComponent<Seeker>();
        seeker->id = id;
        seeker->rigidbody = body;
        seeker->animator = animator;
        seeker->mainCollider = trigger->GetComponent<SphereCollider>();
        // Index 0 is the body, which BuildFigure adds first.
        seeker->bodyRenderer = parts.renderers[0];
        seeker->particleRewardCatch = Burst(world, root->GetTransform(), "Catch", vec3(0, height * 0.6f, 0.5f),
                                            Color(1.0f, 0.9f, 0.2f, 1.0f), 20, 0.2f, 3.0f, 0.6f);
        // A seeker's trails have a fixed orange instead of the skin's accent.
        MakeTrails(world, *root, parts, Color(1.0f, 0.45f, 0.2f, 0.9f));
        // A seeker is complete here; the cage, moving effect and footsteps below are for hiders.
        return root;
    }

    auto* hider = root->AddComponent<Hider>();
    hider->id = id;
    hider->rigidbody = body;
    hider->animator = animator;
    hider->poser = poser;
    hider->mainCollider = trigger->GetComponent<SphereCollider>();
    hider->bodyRenderers.push_back(parts.renderers[0]);
    // Lists the body, head, limbs and accessory pieces. The cage and the particle objects are not
    // among the figure's renderers, so they stay out of this list.
    for (SkinnedMeshRenderer* r : parts.renderers) hider->seekerInvisibleObjects.emplace_back(r->GetGameObject());
    hider->cageEffect = MakeCage(world, *root, height);
    // Also adds the hider's speed trails, which share the moving effect's holder.
    GameObject* moving = MakeMovingEffect(world, *root, parts, accent);
    hider->movingEffect = moving->GetComponent<MovingEffect>();
    AttachHiderFootSteps(*hider);
    hider->particleRewardRescue = Burst(world, root->GetTransform(), "Rescue", vec3(0, height * 0.6f, 0),
                                        Color(0.4f, 1.0f, 0.6f, 1.0f), 16, 0.18f, 2.0f, 0.6f);
    return root;
}

// Packs a record with the function that builds from it, so nothing is created until the build is
// called. A record without a string id gets the name "character".
Template MakeCharacterTemplate(const json& record) {
    Template t;
    t.name = record.is_object() && record.contains("id") && record["id"].is_string() ? record["id"].get<std::string>()
                                                                                     : std::string("character");
    t.data = record;
    // Captures nothing: the record comes in as the data argument. The result is nullptr if that
    // record is not an object.
    t.build = [](World& world, const json& data) { return BuildCharacter(world, data); };
    return t;
}

// Gives one template per hider record, in the same order, so an index into one list fits the
// other.
std::vector<Template> MakeHiderTemplates() {
    std::vector<Template> out;
    for (const json& r : HiderSkinRecords()) out.push_back(MakeCharacterTemplate(r));
    return out;
}

// The seeker counterpart, also in the order of its records.
std::vector<Template> MakeSeekerTemplates() {
    std::vector<Template> out;
    for (const json& r : SeekerSkinRecords()) out.push_back(MakeCharacterTemplate(r));
    return out;
}

}  // namespace hideout
