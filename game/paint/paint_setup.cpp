/*
 * Builds paint objects in code: each function adds components, fills in their fields and returns
 * the main one for further tuning. Objects that must not run half configured are switched off
 * while being assembled, or left off until something starts them. Footprints, splashes and
 * movement effects get fresh materials here, and the painter also gets its depth shader and a
 * generated brush.
 */
#include "game/paint/paint_setup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "game/paint/foot_step_particle_controller.h"
#include "game/paint/moving_effect.h"
#include "game/paint/paint_puddle.h"
#include "game/paint/paint_touch_area.h"
#include "game/paint/painted_subject.h"
#include "game/paint/painter.h"

namespace hideout {

// The box scales with the disc: a radius of 2 gives sides of 3.2, reaching 1.6 from the centre. A
// puddle without a mesh renderer still gets its trigger and PaintPuddle, so trails work though no
// colour shows.
PaintPuddle* AttachPuddleComponents(GameObject& puddle, float radius, Color color) {
    auto* trigger = puddle.AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // A little inside the rim, so prints start where the paint visibly ends.
    trigger->size = vec3(radius * 1.6f, 0.6f, radius * 1.6f);
    // Half the 0.6 height, so the box stands on the object's origin and spans 0 to 0.6 upwards.
    trigger->center = vec3(0.0f, 0.3f, 0.0f);
    auto* puddleComponent = puddle.AddComponent<PaintPuddle>();
    puddleComponent->color = color;
    if (auto* r = puddle.GetComponent<MeshRenderer>()) {
        puddleComponent->renderer = r;
        r->SetSharedMaterial(Material::Create("Paint Puddle"));
    } else {
        Log::Warning(Str("AttachPuddleComponents: '", puddle.name, "' has no renderer; the paint is not shown"));
    }
    return puddleComponent;
}

namespace {

// Sets up a silent system on a new child of the character; the defaults suit flat prints, and
// AttachFootSteps overrides several of them for the splash.
ParticleSystem* PrintSystem(World& world, Transform& parent, const char* name, const char* shader, float size,
                            int max) {
    GameObject* o = world.CreateObject(name, &parent);
    // Lifted slightly so that prints do not coincide with the ground surface.
    o->GetTransform().SetLocalPosition(vec3(0.0f, 0.02f, 0.0f));
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = true;
    p->rateOverTime = 0.0f;  // prints come only from Emit
    p->startSpeed = 0.0f;
    p->startSize = size;
    p->startLifetime = 5.0f;
    p->shape = ParticleShape::None;
    p->simulationSpace = ParticleSimulationSpace::World;  // prints stay where they were made
    p->renderAlignment = ParticleRenderAlignment::World;
    p->maxParticles = max;
    p->material = Material::Create(shader);
    // The object is left inactive, so whoever uses the system has to activate it first.
    o->SetActive(false);
    return p;
}

}  // namespace

// Must be given the object that carries the rigid body, because PaintPuddle looks for the
// controller there when the touching collider has none itself.
FootStepParticleController* AttachFootSteps(GameObject& root, std::function<bool()> onLand) {
    World& world = root.GetWorld();
    ParticleSystem* steps = PrintSystem(world, root.GetTransform(), "FootSteps", "Footprint Print", 0.32f, 64);
    ParticleSystem* splat = PrintSystem(world, root.GetTransform(), "FootSplat", "Paint Smoke", 0.22f, 32);
    // Splashes spring up a little and fall back: they keep the system's own settings.
    splat->renderAlignment = ParticleRenderAlignment::View;
    splat->startSpeed = 1.2f;
    splat->shape = ParticleShape::Cone;
    splat->shapeAngle = 35.0f;
    splat->shapeRadius = 0.1f;
    splat->gravityModifier = 0.6f;
    splat->startLifetime = 0.45f;
    splat->endSizeMultiplier = 0.3f;
    splat->endAlphaMultiplier = 0.0f;
    splat->GetTransform().SetLocalEulerAngles(vec3(0.0f));
    auto* c = root.AddComponent<FootStepParticleController>();
    c->CheckOnGround = std::move(onLand);
    c->particleSystemFootStep = steps;
    c->particleSystemFootSplat = splat;
    // Disabled only after its callback and both systems are assigned.
    c->SetEnabled(false);
    return c;
}

void ApplyMovingEffectLooks(MovingEffect& effect) {
    if (ParticleSystem* smoke = effect.particleSmoke.Get()) smoke->material = Material::Create("Paint Smoke");
    if (ParticleSystem* wave = effect.particleWave.Get()) {
        wave->material = Material::Create("Paint Wave");
        wave->renderAlignment = ParticleRenderAlignment::World;
        wave->startRotation = vec3(90.0f, 0.0f, 0.0f);  // the ring lies on the water
    }
}

// Alpha depends on the distance d from the centre, where 1 is the rim: it is full up to 0.8 and
// falls linearly to 0 at 1, so d = 0.9 gives 0.5. The corners lie beyond 1 and stay clear. Sizes
// under 2 are raised to 2.
std::shared_ptr<Texture> MakeRoundBrush(int size) {
    size = std::max(size, 2);
    auto t = std::make_shared<Texture>(size, size, Color(1.0f, 1.0f, 1.0f, 0.0f));
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The added 0.5 measures from pixel centres, which keeps the brush symmetric for even
            // and odd sizes.
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float a = std::clamp((1.0f - d) / 0.2f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
        }
    return t;
}

// Null entries and objects without a mesh renderer are dropped, so the painter may end up with
// fewer subjects than objects passed, or none.
Painter* AttachPainter(World& world, const std::vector<GameObject*>& objects, Color color, float brushSize,
                       Transform* parent, LayerMask occluders) {
    GameObject* host = world.CreateObject("Painter", parent);
    host->SetActive(false);  // subjects first, so creation sees them
    std::vector<Ref<PaintedSubject>> subjects;
    for (GameObject* o : objects) {
        if (!o) continue;
        if (!o->GetComponent<MeshRenderer>()) {
            Log::Warning(Str("AttachPainter: '", o->name, "' has no mesh renderer; not paintable"));
            continue;
        }
        // An existing component is reused, which keeps its texture and any size already set on it.
        auto* s = o->GetComponent<PaintedSubject>();
        subjects.emplace_back(s ? s : o->AddComponent<PaintedSubject>());
    }
    auto* painter = host->AddComponent<Painter>();
    painter->subjects = std::move(subjects);
    painter->color = color;
    painter->brushSize = brushSize;
    painter->occluderMask = occluders;
    painter->uvSpaceMaterial = Material::Create("Brush UV Space");
    painter->depthReplacementShader = Shader::Find("Paint Depth");
    painter->brushTexture = MakeRoundBrush();
    // Activated last, once the subjects, mask, material and shader that the painter works from are
    // in place.
    host->SetActive(true);
    return painter;
}

}  // namespace hideout

namespace hideout {

// Creating the area also switches the painter to strokes from that area, so the raw pointer no
// longer paints. The area hangs under the painter's object and shares its lifetime.
PaintTouchArea* EnablePlayPainting(Painter& painter) {
    painter.followMainCamera = true;
    GameObject& host = *painter.GetGameObject();
    return CreatePaintTouchArea(host.GetWorld(), &host.GetTransform(), painter);
}

}  // namespace hideout
