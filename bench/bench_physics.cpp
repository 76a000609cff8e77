// Physics costs on a level-sized scene: ray casts through our wrapper and through Bullet's
// collision world called directly (the same shapes, the same rays, in the same run), sphere and
// box overlaps, the character mover, the trigger step, and the sync after something moved.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace hideout {
namespace {

// Times physics queries, character moves and whole frames on a generated box level. The level is
// built from one box list and one floor mesh, either as engine objects in a World or as bare
// Bullet collision objects, so that the two ray paths can be compared on equal geometry.
// Benchmarks set up their scene before the timed loop, cycle through precomputed rays or a smooth
// walking path inside it, and turn the totals into counters afterwards. Fixed random seeds make
// the scene and the rays repeat from one benchmark to the next, which the comparisons depend on.
struct BoxSpec {
    vec3 pos, size;
    float yaw;
};

// A 20 x 30 level: outer walls, cross walls with doors, pillars and crates (some turned), about
// 170 boxes in all, standing on a triangle-mesh floor of 20 x 30 cells.
std::vector<BoxSpec> LevelBoxes() {
    // Eight fixed walls. The cross walls come in pairs that leave a door 2 wide: at z = -5 one
    // spans x -10 to -3 and the other -1 to 10, and at z = 5 the gap runs from 1 to 3.
    std::vector<BoxSpec> s = {
        {{0, 1, -15.2f}, {20.4f, 2, 0.4f}, 0}, {{0, 1, 15.2f}, {20.4f, 2, 0.4f}, 0}, {{-10.2f, 1, 0}, {0.4f, 2, 30}, 0},
        {{10.2f, 1, 0}, {0.4f, 2, 30}, 0},     {{-6.5f, 1, -5}, {7, 2, 0.2f}, 0},    {{4.5f, 1, -5}, {11, 2, 0.2f}, 0},
        {{-4.5f, 1, 5}, {11, 2, 1.0f}, 0},     {{6.5f, 1, 5}, {7, 2, 1.0f}, 0},
    };
    // The seed must stay constant because BuildLevel and RawWorld each call this function and need
    // identical boxes.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-9, 9), z(-14, 14), sz(0.3f, 1.2f), yaw(0, 90);
    // Adds 162 boxes to the 8 walls. Braced initialisers evaluate left to right, so the draws have
    // a fixed order. A yaw is drawn only when the current size is a multiple of 3 (9, 12, up to
    // 168), which turns 54 boxes and leaves the others axis-aligned.
    while (s.size() < 170)
        s.push_back({{x(rng), 0.5f, z(rng)}, {sz(rng), 1.0f, sz(rng)}, s.size() % 3 ? 0.0f : yaw(rng)});
    return s;
}

void FloorMesh(std::vector<vec3>& v, std::vector<uint32_t>& idx) {
    // Corners outnumber cells by one each way: 31 rows of 21 give 651 vertices for 600 cells, or
    // 1200 triangles.
    for (int j = 0; j <= 30; ++j)
        for (int i = 0; i <= 20; ++i) v.push_back(vec3(-10.0f + float(i), 0.0f, -15.0f + float(j)));
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 20; ++i) {
            // A row holds 21 vertices, so adding 21 steps one cell along z. For j = 1, i = 2 the
            // corners are 23, 24, 44 and 45. Both triangles, (a, c, b) and (b, c, d), wind so that
            // their normals point up (+y).
            const uint32_t a = uint32_t(j * 21 + i), b = a + 1, c = a + 21, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
}

struct Level {
    std::unique_ptr<World> world;
    // This pointer and those in movers refer to things that belong to world, so they must not be
    // used after it is gone. Moving a Level keeps them valid, since the World itself stays at its
    // heap address.
    Physics* physics = nullptr;
    std::vector<CharacterController*> movers;
};

// The floor is a triangle mesh, or (boxFloor) one box as the game's level parts build it.
Level BuildLevel(int coins = 40, bool boxFloor = false) {
    Log::SetConsoleLevel(LogLevel::Error);
    Level l;
    l.world = std::make_unique<World>();
    World& w = *l.world;
    l.physics = &Physics::Get(w);
    for (const BoxSpec& b : LevelBoxes()) {
        GameObject* g = w.CreateObject("Box");
        g->GetTransform().SetPosition(b.pos);
        g->GetTransform().SetEulerAngles(vec3(0, b.yaw, 0));
        // Boxes use layer 9, the floor 10 and the characters 8. The ray and box queries below
        // build their masks from these numbers, so both places must change together.
        g->SetLayer(9);
        g->AddComponent<BoxCollider>()->size = b.size;
    }
    GameObject* floor = w.CreateObject("Floor");
    floor->SetLayer(10);
    if (boxFloor) {
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0, level with the mesh floor.
        floor->GetTransform().SetPosition(vec3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = vec3(20, 1, 30);
    } else {
        std::vector<vec3> v;
        std::vector<uint32_t> idx;
        FloorMesh(v, idx);
        floor->AddComponent<MeshCollider>()->SetMesh(v, idx);
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-9, 9), z(-14, 14);
    for (int i = 0; i < coins; ++i) {
        GameObject* c = w.CreateObject("Coin");
        c->GetTransform().SetPosition(vec3(x(rng), 0.5f, z(rng)));
        auto* s = c->AddComponent<SphereCollider>();
        s->radius = 0.3f;
        s->isTrigger = true;
    }
    for (int i = 0; i < 7; ++i) {
        GameObject* c = w.CreateObject("Character");
        c->SetLayer(8);
        // Seven start points in a row along the z = -13 side, from x = -8 to x = 7, slightly above
        // the floor.
        c->GetTransform().SetPosition(vec3(-8.0f + 2.5f * float(i), 0.1f, -13.0f));
        c->AddComponent<Rigidbody>();
        auto* cc = c->AddComponent<CharacterController>();
        cc->center = vec3(0, 0.4f, 0);
        cc->height = 0.8f;
        cc->radius = 0.25f;
        l.movers.push_back(cc);
    }
    // Syncs during setup, so that the first timed query doesn't pay for placing the whole level.
    l.physics->SyncTransforms();
    return l;
}

// The same boxes and floor in a bare Bullet collision world.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // The Bullet mesh array refers to these two buffers instead of copying them, so they have to
    // outlive it and must not be resized once it exists.
    std::vector<vec3> vertices;
    std::vector<uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;

    // Takes ownership of shape. Yaw is in degrees, as in BoxSpec, and is converted because Bullet
    // expects radians.
    void Add(btCollisionShape* shape, const vec3& pos, float yaw) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(pos.x, pos.y, pos.z));
        t.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(yaw)));
        o->setWorldTransform(t);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    RawWorld() {
        // btBoxShape takes half extents while BoxSpec holds full sizes, hence the factor 0.5: a
        // wall 20.4 x 2 x 0.4 becomes 10.2, 1, 0.2.
        for (const BoxSpec& b : LevelBoxes())
            Add(new btBoxShape(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.pos, b.yaw);
        FloorMesh(vertices, indices);
        // The strides are in bytes: three 4-byte indices per triangle and one vec3 per vertex.
        // Reading the unsigned indices as int is fine here because the largest is 650.
        mesh = std::make_unique<btTriangleIndexVertexArray>(
            int(indices.size() / 3), reinterpret_cast<int*>(indices.data()), 3 * int(sizeof(uint32_t)),
            int(vertices.size()), &vertices[0].x, int(sizeof(vec3)));
        Add(new btBvhTriangleMeshShape(mesh.get(), true), vec3(0), 0);
        world.updateAabbs();
    }
};

struct Ray {
    vec3 origin, dir;
};

std::vector<Ray> Rays(int n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), z(-14.5f, 14.5f), y(0.2f, 1.8f), a(0, 6.2831853f),
        pitch(-0.3f, 0.05f);
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        // The horizontal part has length 1 before normalising, so p is a slope, not an angle: -0.3
        // drops 3 units over 10 and is about 17 degrees down. Most rays therefore tilt towards the
        // floor.
        const float t = a(rng), p = pitch(rng);
        rays.push_back({vec3(x(rng), y(rng), z(rng)), glm::normalize(vec3(std::cos(t), p, std::sin(t)))});
    }
    return rays;
}

constexpr float kRayLength = 20.0f;

void BM_RaycastWrapper(benchmark::State& state) {
    Level l = BuildLevel();
    const auto rays = Rays(4096);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // Masking with 4095 wraps the index without a division, 4096 becoming 0 again. It works
        // only while the ray count is a power of two and the mask is one less.
        const Ray& r = rays[i++ & 4095];
        RaycastHit hit;
        // The mask selects boxes and floor, the geometry that RawWorld also holds. Characters on
        // layer 8 have no counterpart there.
        hits += l.physics->Raycast(r.origin, r.dir, hit, kRayLength, (1u << 9) | (1u << 10));
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RaycastWrapper);

void BM_RaycastBullet(benchmark::State& state) {
    RawWorld raw;
    const auto rays = Rays(4096);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        // Bullet wants an end point instead of a direction and a length. As dir is normalised, the
        // segment is exactly kRayLength long.
        const vec3 e = r.origin + r.dir * kRayLength;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        raw.world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RaycastBullet);

// Both in one loop, batch by batch, so the ratio compares like with like on the same machine
// state. ratio_wrapper_vs_bullet = wrapper rays per second / raw Bullet rays per second.
void BM_RaycastRatio(benchmark::State& state) {
    Level l = BuildLevel();
    RawWorld raw;
    const auto rays = Rays(1024);
    using Clock = std::chrono::steady_clock;
    double wrapper = 0, bullet = 0;
    int64_t n = 0, agree = 0;
    for (auto _ : state) {
        // Results are stored per ray and compared after the clocks have stopped, so neither the
        // allocation nor the comparison counts towards either side.
        std::vector<char> mine(rays.size()), theirs(rays.size());
        auto t0 = Clock::now();
        for (size_t i = 0; i < rays.size(); ++i) {
            RaycastHit hit;
            mine[i] = l.physics->Raycast(rays[i].origin, rays[i].dir, hit, kRayLength, (1u << 9) | (1u << 10));
        }
        auto t1 = Clock::now();
        for (size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const vec3 e = r.origin + r.dir * kRayLength;
            const btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            raw.world.rayTest(from, to, cb);
            theirs[i] = cb.hasHit();
        }
        auto t2 = Clock::now();
        wrapper += std::chrono::duration<double>(t1 - t0).count();
        bullet += std::chrono::duration<double>(t2 - t1).count();
        for (size_t i = 0; i < rays.size(); ++i) agree += mine[i] == theirs[i];
        n += int64_t(rays.size());
    }
    state.counters["wrapper_rays_per_s"] = double(n) / wrapper;
    state.counters["bullet_rays_per_s"] = double(n) / bullet;
    // Both sides cast the same n rays, so n cancels out. If the wrapper takes 2 ms and Bullet 1
    // ms, the ratio is 0.5; above 1 the wrapper is faster.
    state.counters["ratio_wrapper_vs_bullet"] = bullet / wrapper;
    // The share of rays where both sides agree on hit or miss; distances and hit points are not
    // compared.
    state.counters["hit_agreement"] = double(agree) / double(n);
}
BENCHMARK(BM_RaycastRatio)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
    Level l = BuildLevel();
    const auto rays = Rays(4096);
    Collider* buffer[32];
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        // Only the ray origins serve here, as sphere centres. They lie 0.2 to 1.8 above the floor,
        // so a sphere of radius 1 reaches it when its centre is below 1.
        found += l.physics->OverlapSphereNonAlloc(rays[i++ & 4095].origin, 1.0f, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["found_per_query"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_OverlapSphere);

void BM_CheckBox(benchmark::State& state) {
    Level l = BuildLevel();
    const auto rays = Rays(4096);
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        // Asks for layer 9 alone. With the floor included, low boxes would hit it and hit_fraction
        // would say little about walls and crates.
        found += l.physics->CheckBox(r.origin + vec3(0, 0, 1), vec3(2, 0.5f, 1), LookRotation(r.dir), 1u << 9);
    }
    state.counters["hit_fraction"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CheckBox);

// One SimpleMove of one character walking round the level (gravity, walls, sliding); argument 0
// stands it on the mesh floor, 1 on a box floor.
void BM_MoverSimpleMove(benchmark::State& state) {
    Level l = BuildLevel(40, state.range(0) == 1);
    // Set by hand because this loop moves the character without stepping the world.
    l.world->time.deltaTime = 1.0f / 60.0f;
    CharacterController* cc = l.movers[3];
    int64_t frame = 0;
    for (auto _ : state) {
        const float t = float(frame++) * 0.01f;
        // The two axes run at different rates, repeating after about 628 and 898 frames, so the
        // path drifts through the level instead of retracing one circle.
        cc->SimpleMove(vec3(std::cos(t), 0, std::sin(t * 0.7f)) * 3.5f);
    }
    state.counters["grounded"] = cc->isGrounded;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MoverSimpleMove)->Arg(0)->Arg(1);

// The same walk on open floor (nothing in the way but the ground).
void BM_MoverOpenFloor(benchmark::State& state) {
    World w;
    Physics& physics = Physics::Get(w);
    GameObject* floor = w.CreateObject("Floor");
    floor->GetTransform().SetPosition(vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = vec3(1000, 1, 1000);
    GameObject* c = w.CreateObject("Character");
    auto* cc = c->AddComponent<CharacterController>();
    cc->center = vec3(0, 0.4f, 0);
    cc->height = 0.8f;
    cc->radius = 0.25f;
    physics.SyncTransforms();
    w.time.deltaTime = 1.0f / 60.0f;
    int64_t frame = 0;
    for (auto _ : state) {
        // The direction turns 0.01 radians per frame, 0.6 per second at 60 Hz. At speed 3.5 that
        // is a circle of radius about 5.8, far from the edges of the 1000-wide floor.
        const float t = float(frame++) * 0.01f;
        cc->SimpleMove(vec3(std::cos(t), 0, std::sin(t)) * 3.5f);
    }
    state.counters["grounded"] = cc->isGrounded;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_MoverOpenFloor);

// A whole 60 Hz frame of the level: 7 characters move, then the fixed steps run the trigger
// pass over the coins. Reported against the 16.7 ms frame budget.
void BM_FrameWithMoversAndTriggers(benchmark::State& state) {
    Level l = BuildLevel();
    int64_t frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        l.world->time.deltaTime = 1.0f / 60.0f;
        const float t = float(frame++) * 0.01f;
        // Adding k to the phase sends each character a different way. The moves come before Step,
        // so the trigger pass sees this frame's positions.
        for (size_t k = 0; k < l.movers.size(); ++k)
            l.movers[k]->SimpleMove(vec3(std::cos(t + float(k)), 0, std::sin(t * 0.7f + float(k))) * 3.5f);
        l.world->Step(1.0 / 60.0);
    }
    // Average seconds per iteration times 60 gives the share: 1 ms per frame yields 0.06.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Share of a 60 Hz frame (16.7 ms) that the physics of one frame takes.
    state.counters["ratio_frame_budget"] = seconds / double(state.iterations()) * 60.0;
}
BENCHMARK(BM_FrameWithMoversAndTriggers)->Unit(benchmark::kMicrosecond);

// The first query after an unrelated transform moved pays for syncing every collider.
void BM_QueryAfterMove(benchmark::State& state) {
    Level l = BuildLevel();
    GameObject* prop = l.world->CreateObject("Prop");
    int64_t frame = 0;
    for (auto _ : state) {
        // Cycles x through 0 to 7, so the position differs from the previous one on each pass. The
        // prop has no collider of its own.
        prop->GetTransform().SetPosition(vec3(float(frame++ & 7), 0, 0));
        benchmark::DoNotOptimize(l.physics->Raycast(vec3(0, 1, 0), vec3(1, 0, 0), kRayLength));
    }
    state.counters["colliders"] = l.physics->ColliderCount();
}
BENCHMARK(BM_QueryAfterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout

BENCHMARK_MAIN();
