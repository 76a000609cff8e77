#pragma once
// Helpers shared by the physics tests: a headless world plus builders for collider objects.
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"

namespace hideout::test {

class PhysicsTest : public TestWorld {
protected:
    Physics& P() { return Physics::Get(W()); }

    BoxCollider* Box(const std::string& name, vec3 pos, vec3 size, int layer = 0, bool trigger = false) {
        GameObject* g = Create(name);
        g->GetTransform().SetPosition(pos);
        g->SetLayer(layer);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(const std::string& name, vec3 pos, float r, int layer = 0, bool trigger = false) {
        GameObject* g = Create(name);
        g->GetTransform().SetPosition(pos);
        g->SetLayer(layer);
        auto* s = g->AddComponent<SphereCollider>();
        s->radius = r;
        s->isTrigger = trigger;
        return s;
    }
    CapsuleCollider* Capsule(const std::string& name, vec3 pos, float r, float h, int layer = 0) {
        GameObject* g = Create(name);
        g->GetTransform().SetPosition(pos);
        g->SetLayer(layer);
        auto* c = g->AddComponent<CapsuleCollider>();
        c->radius = r;
        c->height = h;
        return c;
    }
    // A flat floor whose top is at y = 0.
    BoxCollider* Floor(float half = 50.0f) { return Box("Floor", vec3(0, -0.5f, 0), vec3(2 * half, 1, 2 * half)); }
};

}  // namespace hideout::test
