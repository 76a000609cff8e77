// Renderer throughput on a level-like scene (7 characters, about 60 objects, particles and a UI
// overlay) at 540 x 960: frames per second on the software GL driver, and the CPU time of the
// render system's own work per frame. The null backend shows the bookkeeping alone.
// HIDEOUT_RENDER_SHOT=FILE writes one frame of the GL scene as PNG (to look at the style).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

using namespace hideout;

namespace {

constexpr int kWidth = 540, kHeight = 960;

void AddPart(World& w, Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
             vec3 pos, vec3 euler = vec3(0)) {
    GameObject* o = w.CreateObject("Part", parent);
    o->GetTransform().SetLocalPosition(pos);
    o->GetTransform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterials = {m};
}

// A 20 x 30 m room with walls, crates, pillars and seven characters, seen from the play camera.
void BuildLevel(World& w) {
    RenderSystem& rs = RenderSystem::Get(w);
    rs.settings.fogColor = Color(0.80f, 0.88f, 0.97f, 1.0f);
    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = rs.settings.fogColor;
    cam->GetTransform().SetPosition(vec3(0, 19, -12));
    cam->GetTransform().SetEulerAngles(vec3(60, 0, 0));
    GameObject* sun = w.CreateObject("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles(vec3(50, -30, 0));

    auto box = Primitives::Box();
    auto floor = Material::Create("Standard", Color(0.93f, 0.86f, 0.72f, 1));
    auto wall = Material::Create("Standard", Color(0.55f, 0.70f, 0.95f, 1));
    auto crate = Material::Create("Standard", Color(0.98f, 0.70f, 0.35f, 1));
    auto pillar = Material::Create("Standard", Color(0.75f, 0.55f, 0.90f, 1));
    GameObject* ground = w.CreateObject("Ground");
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = Primitives::Plane(vec2(20, 30), 4);
    gr->sharedMaterials = {floor};
    for (int i = 0; i < 4; ++i) {  // outer walls
        GameObject* o = w.CreateObject("Wall");
        const bool side = i < 2;
        o->GetTransform().SetPosition(side ? vec3(i == 0 ? -10 : 10, 1, 0) : vec3(0, 1, i == 2 ? -15 : 15));
        o->GetTransform().SetLocalScale(side ? vec3(0.5f, 2, 30) : vec3(20, 2, 0.5f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = box;
        r->sharedMaterials = {wall};
    }
    for (int i = 0; i < 30; ++i) {  // inner walls and crates
        GameObject* o = w.CreateObject("Block");
        o->GetTransform().SetPosition(vec3(-8 + (i % 6) * 3.2f, 0.5f, -12 + (i / 6) * 5.5f));
        o->GetTransform().SetEulerAngles(vec3(0, float(i * 37 % 90), 0));
        o->GetTransform().SetLocalScale(i % 3 == 0 ? vec3(3, 1.5f, 0.4f) : vec3(1));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = box;
        r->sharedMaterials = {i % 3 == 0 ? wall : crate};
    }
    auto cylinder = Primitives::Cylinder(0.4f, 2.0f, 10);
    for (int i = 0; i < 16; ++i) {
        GameObject* o = w.CreateObject("Pillar");
        o->GetTransform().SetPosition(vec3(-9 + (i % 4) * 6, 1, -13 + (i / 4) * 8.5f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = cylinder;
        r->sharedMaterials = {pillar};
    }
    auto capsule = Primitives::Capsule(0.4f, 1.2f, 12, 3);
    auto sphere = Primitives::Sphere(0.3f, 10, 6);
    auto cone = Primitives::Cone(0.25f, 0.4f, 8);
    const Color skins[7] = {{1, 0.4f, 0.4f, 1}, {0.4f, 0.8f, 1, 1}, {0.5f, 1, 0.5f, 1},    {1, 0.9f, 0.3f, 1},
                            {0.9f, 0.5f, 1, 1}, {1, 0.6f, 0.2f, 1}, {0.2f, 0.2f, 0.25f, 1}};
    for (int i = 0; i < 7; ++i) {
        GameObject* c = w.CreateObject("Character");
        c->GetTransform().SetPosition(vec3(-6 + i * 2.0f, 0, -4 + (i % 2) * 3.0f));
        auto body = Material::Create("Standard", skins[i]);
        auto white = Material::Create("Standard", Color(1));
        AddPart(w, &c->GetTransform(), capsule, body, vec3(0, 0.6f, 0));
        AddPart(w, &c->GetTransform(), sphere, white, vec3(0, 1.35f, 0));
        AddPart(w, &c->GetTransform(), cone, body, vec3(0, 1.6f, 0));
        AddPart(w, &c->GetTransform(), box, white, vec3(0, 0.8f, 0.35f), vec3(0, 0, 45));
    }
    GameObject* fx = w.CreateObject("Sparkles");
    fx->GetTransform().SetPosition(vec3(0, 0.5f, 0));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->rateOverTime = 30;
    ps->startLifetime = 2;
    ps->startSpeed = 1.5f;
    ps->startSize = 0.3f;
    ps->startColor = Color(1, 1, 0.6f, 0.9f);
    ps->endAlphaMultiplier = 0;
    // The UI: a top bar with text-sized quads, a joystick and buttons.
    rs.onPreRender.Subscribe([&rs] {
        Draw2DList& o = rs.Overlay();
        o.SubmitRect(vec2(0, 0), vec2(kWidth, 90), Color(0.1f, 0.15f, 0.3f, 0.6f));
        for (int i = 0; i < 24; ++i) o.SubmitRect(vec2(20 + i * 14, 30), vec2(12, 24), Color(1));
        o.SubmitRect(vec2(170, 700), vec2(200, 200), Color(1, 1, 1, 0.3f));
        o.SubmitRect(vec2(235, 765), vec2(70, 70), Color(1, 1, 1, 0.8f));
        for (int i = 0; i < 3; ++i) o.SubmitRect(vec2(30 + i * 170, 600), vec2(140, 60), Color(1, 0.6f, 0.2f, 1));
    });
}

struct GlFixture {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<World> world;
    bool ok = false;
    // screenSamples: 0 = the plain window framebuffer, 2 or 4 = a multisampled screen; screenScale:
    // the share of the window the 3D image is drawn at (the render quality levels).
    GlFixture(int screenSamples, float screenScale) {
        context = std::make_unique<OffscreenContext>(kWidth, kHeight);
        if (!context->Available()) return;
        world = std::make_unique<World>();
        world->screen.width = kWidth;
        world->screen.height = kHeight;
        world->AddSystem<RenderSystem>(CreateGlRenderBackend(screenSamples, screenScale));
        BuildLevel(*world);
        ok = true;
    }
    ~GlFixture() {
        world.reset();
        context.reset();
    }
};

void ReportCounters(benchmark::State& state, double renderMs, double renderWallMs, double frameSeconds) {
    const double frames = double(state.iterations());
    state.counters["fps"] = frames / frameSeconds;
    state.counters["render_cpu_ms"] = renderMs / frames;
    state.counters["render_wall_ms"] = renderWallMs / frames;
    // Share of the 60 fps frame budget one frame takes.
    state.counters["ratio_frame_to_60fps_budget"] = (frameSeconds / frames) / (1.0 / 60.0);
}

// One benchmark per render quality level: samples, and the render scale in percent.
void BM_LevelFrame_SoftwareGl(benchmark::State& state) {
    GlFixture f(int(state.range(0)), float(state.range(1)) / 100.0f);
    if (!f.ok) {
        state.SkipWithError("no GL context (SDL offscreen)");
        return;
    }
    RenderSystem& rs = RenderSystem::Get(*f.world);
    rs.measureCpuTime = true;
    for (int i = 0; i < 5; ++i) {  // warm up: uploads and shader compiles
        f.world->Step(1.0 / 60.0);
        f.context->SwapBuffers();
    }
    if (const char* shot = std::getenv("HIDEOUT_RENDER_SHOT")) {
        rs.Screenshot(shot);
        f.world->Step(1.0 / 60.0);
    }
    double renderMs = 0, renderWallMs = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.world->Step(1.0 / 60.0);
        f.context->SwapBuffers();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        renderMs += rs.LastFrameStats().cpuMilliseconds;
        renderWallMs += rs.LastFrameStats().wallMilliseconds;
    }
    state.counters["draw_calls"] = rs.LastFrameStats().drawCalls;
    ReportCounters(state, renderMs, renderWallMs, seconds);
}
BENCHMARK(BM_LevelFrame_SoftwareGl)
    ->ArgNames({"samples", "scale_pct"})
    ->Args({4, 100})
    ->Args({2, 100})
    ->Args({0, 100})
    ->Args({0, 75})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LevelFrame_NullBackend(benchmark::State& state) {
    World world;
    world.screen.width = kWidth;
    world.screen.height = kHeight;
    BuildLevel(world);
    RenderSystem& rs = RenderSystem::Get(world);
    rs.measureCpuTime = true;
    double renderMs = 0, renderWallMs = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(1.0 / 60.0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        renderMs += rs.LastFrameStats().cpuMilliseconds;
        renderWallMs += rs.LastFrameStats().wallMilliseconds;
    }
    ReportCounters(state, renderMs, renderWallMs, seconds);
}
BENCHMARK(BM_LevelFrame_NullBackend)->Unit(benchmark::kMicrosecond);

// A level change's share of the render system: N renderers (and a particle system every fourth)
// woken and then destroyed, per renderer. Leaving the draw lists takes constant time, so the cost
// per renderer stays flat from 100 to 10,000 (`ratio_` is 10,000 against 100).
void BM_RenderersWakeAndClear(benchmark::State& state) {
    static double hundred = 0.0;  // [s] per renderer, from the first argument's run
    const int count = int(state.range(0));
    World world;
    RenderSystem::Get(world);
    const auto mesh = Primitives::Box(vec3(1.0f));
    std::vector<GameObject*> roots;
    roots.reserve(size_t(count));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            GameObject* o = world.CreateObject("R");
            o->AddComponent<MeshRenderer>()->mesh = mesh;
            if (i % 4 == 0) o->AddComponent<ParticleSystem>()->playOnAwake = false;
            roots.push_back(o);
        }
        for (GameObject* o : roots) world.Destroy(o);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        roots.clear();
        state.PauseTiming();
        world.Step(1.0 / 60.0);  // frees them
        state.ResumeTiming();
    }
    const double perRenderer = seconds / double(state.iterations()) / double(count);
    state.counters["ns_per_renderer"] = perRenderer * 1e9;
    if (count == 100) hundred = perRenderer;
    if (count == 10000 && hundred > 0.0) state.counters["ratio_10000_vs_100"] = perRenderer / hundred;
}
BENCHMARK(BM_RenderersWakeAndClear)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
