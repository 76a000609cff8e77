/*
 * Describes three objects as templates whose build functions make them in code: a cage of bars, a
 * spark burst and a dust puff. Each of the three functions returns a name and a lambda, so nothing
 * is created until the lambda is run with a world; its JSON argument goes unused. The cage is put
 * together from mesh pieces under one root, while the two effects are a single object with a
 * particle system and differ only in their numbers.
 */
#include "game/alternative/level/pool_templates.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/alternative/level/unit_builder.h"

namespace hideout::alt {
namespace {

GameObject* Piece(World& w, Transform& parent, const char* name, vec3 at, std::shared_ptr<Mesh> mesh,
                  const std::shared_ptr<Material>& look) {
    GameObject* o = w.CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(look);
    return o;
}

// A burst that plays when asked and is dead (not alive) once its particles are gone.
ParticleSystem* Burst(GameObject& o, Color colour, int count, float size, float speed, float lifetime) {
    auto* p = o.AddComponent<ParticleSystem>();
    // Off, so a copy shows nothing until Play is called on it.
    p->playOnAwake = false;
    p->looping = false;
    p->duration = lifetime;
    // With a zero rate, the particles come only from the one burst at time 0.
    p->rateOverTime = 0.0f;
    p->bursts = {ParticleBurst{0.0f, count}};
    p->startColor = colour;
    p->startSize = size;
    p->startSpeed = speed;
    p->startLifetime = lifetime;
    p->endSizeMultiplier = 0.3f;
    p->endAlphaMultiplier = 0.0f;
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 0.15f;
    // World space leaves the particles where they were emitted if the object moves afterwards.
    p->simulationSpace = ParticleSimulationSpace::World;
    return p;
}

}  // namespace

Template PoolTemplates::Cage() {
    Template t;
    t.name = "Cage";
    t.build = [](World& w, const nlohmann::json&) {
        GameObject* cage = w.CreateObject("Cage");
        auto bars = Material::Create("Standard", Color(0.55f, 0.58f, 0.65f, 1.0f));
        const float r = UnitBuilder::kRadius + 0.12f, h = UnitBuilder::kHeight * 1.15f;
        Transform& ct = cage->GetTransform();
        for (int i = 0; i < 8; ++i) {
            // The bars stand 45 degrees apart on a circle of radius r; for i = 2 the angle is 90
            // degrees, which puts the bar at x = r, z = 0.
            const float a = glm::radians(45.0f * float(i));
            Piece(w, ct, "Bar", vec3(std::sin(a) * r, h * 0.5f, std::cos(a) * r), Primitives::Cylinder(0.03f, h, 6),
                  bars);
        }
        Piece(w, ct, "Top", vec3(0.0f, h, 0.0f), Primitives::Cylinder(r + 0.04f, 0.06f, 12), bars);
        Piece(w, ct, "Bottom", vec3(0.0f, 0.02f, 0.0f), Primitives::Cylinder(r + 0.04f, 0.05f, 12), bars);
        return cage;
    };
    return t;
}

Template PoolTemplates::Sparks() {
    Template t;
    t.name = "Sparks";
    t.build = [](World& w, const nlohmann::json&) {
        GameObject* o = w.CreateObject("Sparks");
        Burst(*o, Color(1.0f, 0.9f, 0.3f, 1.0f), 14, 0.16f, 2.2f, 0.6f);
        return o;
    };
    return t;
}

Template PoolTemplates::Steps() {
    Template t;
    t.name = "Steps";
    t.build = [](World& w, const nlohmann::json&) {
        GameObject* o = w.CreateObject("Steps");
        Burst(*o, Color(0.42f, 0.3f, 0.2f, 0.85f), 8, 0.3f, 0.35f, 1.4f);
        return o;
    };
    return t;
}

}  // namespace hideout::alt
