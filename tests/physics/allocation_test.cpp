// The physics hot paths (sync, step with standing trigger pairs, non-allocating queries, the
// mover) must not allocate once warmed up: counted through the global operator new.
#include <cstdlib>
#include <new>

#include "physics_fixture.h"

namespace {
// Off by default, so what the test framework and the scene set-up allocate stays out of the count.
bool g_counting = false;
long g_allocations = 0;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the allocator for the whole program this is linked into, so it has to keep the standard
// contract: throw std::bad_alloc on failure and never return null. A size of 0 asks malloc for 1
// byte, because malloc(0) may return null, which would look like a failure.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// Memory comes from malloc above, so each form of delete has to give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace hideout::test {
namespace {

class AllocationTest : public PhysicsTest {};

TEST_F(AllocationTest, WarmHotPathsDoNotAllocate) {
    Floor();
    for (int i = 0; i < 20; ++i) Box("Crate", vec3(float(i % 5) * 3 - 6, 0.5f, float(i / 5) * 3 - 6), vec3(1));
    // A trigger box that the hero stands in, which gives every step a standing trigger pair to
    // keep up.
    Box("Zone", vec3(0, 0.5f, 10), vec3(4, 1, 4), 0, true);
    GameObject* hero = Create("Hero");
    hero->GetTransform().SetPosition(vec3(0, 0, 10));
    hero->AddComponent<Rigidbody>();
    auto* cc = hero->AddComponent<CharacterController>();
    cc->center = vec3(0, 0.4f, 0);
    cc->height = 0.8f;
    cc->radius = 0.25f;
    GameObject* prop = Create("Prop");
    prop->AddComponent<SphereCollider>();
    // The physics phase is run directly below and not through the world's Step, so the frame time
    // is set by hand.
    W().time.deltaTime = 1.0f / 60.0f;

    Collider* buffer[16];
    RaycastHit hits[8];
    auto frame = [&](int i) {
        // The height cycles through 0, 1 and 2, so the sync has a moved collider to handle in
        // every frame.
        prop->GetTransform().SetPosition(vec3(20, float(i % 3), 0));
        P().OnPhase(FramePhase::PhysicsStep, W());
        RaycastHit hit;
        P().Raycast(vec3(-10, 0.5f, -6), vec3(1, 0, 0), hit, 30.0f);
        P().RaycastNonAlloc(vec3(-10, 0.5f, -6), vec3(1, 0, 0), hits, 30.0f);
        P().OverlapSphereNonAlloc(vec3(0, 0.5f, 0), 3.0f, buffer);
        P().CheckBox(vec3(0, 0.5f, 0), vec3(2));
        P().SphereCast(vec3(-10, 0.5f, -6), 0.3f, vec3(1, 0, 0), hit, 30.0f);
        cc->SimpleMove(vec3(i % 2 ? 1.0f : -1.0f, 0, 0));
    };
    // Warm-up: buffers that grow on first use do so here, before counting starts.
    for (int i = 0; i < 5; ++i) frame(i);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 20; ++i) frame(i);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // The counter does see allocations (RaycastAll returns a fresh vector).
    g_counting = true;
    // Without this check, a counter that never ran would also report zero above.
    EXPECT_FALSE(P().RaycastAll(vec3(-10, 0.5f, -6), vec3(1, 0, 0)).empty());
    g_counting = false;
    EXPECT_GT(g_allocations, 0);
}

}  // namespace
}  // namespace hideout::test
