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

    // An object at `pos` on `layer` with a collider of type C.
    template <class C>
    C* Placed(const std::string& name, vec3 pos, int layer) {
        GameObject* g = Create(name);
        g->GetTransform().SetPosition(pos);
        g->SetLayer(layer);
        return g->AddComponent<C>();
    }
    BoxCollider* Box(const std::string& name, vec3 pos, vec3 size, int layer = 0, bool trigger = false) {
        auto* b = Placed<BoxCollider>(name, pos, layer);
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* Sphere(const std::string& name, vec3 pos, float r, int layer = 0, bool trigger = false) {
        auto* s = Placed<SphereCollider>(name, pos, layer);
        s->radius = r;
        s->isTrigger = trigger;
        return s;
    }
    CapsuleCollider* Capsule(const std::string& name, vec3 pos, float r, float h, int layer = 0) {
        auto* c = Placed<CapsuleCollider>(name, pos, layer);
        c->radius = r;
        c->height = h;
        return c;
    }
    // A flat floor whose top is at y = 0.
    BoxCollider* Floor(float half = 50.0f) { return Box("Floor", vec3(0, -0.5f, 0), vec3(2 * half, 1, 2 * half)); }
};

}  // namespace hideout::test
