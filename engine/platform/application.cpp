#include "engine/platform/application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/content_location.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"

namespace hideout {
namespace {
using SteadyTime = std::chrono::steady_clock;

// Samples per pixel of the window's image: smooth edges for the low-poly scene, whose outlines
// are only a few pixels wide on a phone-sized window.
constexpr int kScreenSamples = 4;

int FrameRate(const World& world) { return world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60; }
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() {
    // The world (and its GL backend) goes before the window's context.
    world_.reset();
    window_.reset();
}

void Application::CreateWorld() {
    WorldSettings settings;
    settings.seed = options_.seedGiven ? options_.seed : uint64_t(SteadyTime::now().time_since_epoch().count());
    settings.virtualClock = headless_;
    settings.dataDir = options_.dataDir;
    settings.contentDir = ResolveContentDir(options_.contentDir);
    world_ = std::make_unique<World>(settings);
    world_->screen.width = options_.width;
    world_->screen.height = options_.height;
    if (window_) {
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        if (w > 0 && h > 0) {
            world_->screen.width = w;
            world_->screen.height = h;
        }
        // The renderer comes first so every later system and the game find it.
        world_->AddSystem<RenderSystem>(CreateGlRenderBackend(kScreenSamples));
        world_->AddSystem<SdlInputSystem>(window_.get());
    } else {
        world_->AddSystem<RenderSystem>();
    }
    world_->AddSystem<AudioSystem>(headless_);
}

void Application::TakeDueScreenshots(bool final) {
    const double now = world_->time.RealtimeSinceStartup();
    RenderSystem& rs = RenderSystem::Get(*world_);
    for (size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (screenshotTaken_[i]) continue;
        const ScreenshotRequest& r = options_.screenshots[i];
        if (final) {
            Log::Warning(
                Str("Screenshot '", r.path, "' at ", r.atSeconds, " s not taken: the run ended at ", now, " s"));
            screenshotTaken_[i] = true;
        } else if (now >= r.atSeconds) {
            rs.Screenshot(r.path);  // written at the end of the coming frame
            screenshotTaken_[i] = true;
        }
    }
}

int Application::Run(const StartCallback& startGame, const StopCallback& stopGame) {
    headless_ = options_.headless;
    if (!headless_) {
        window_ = std::make_unique<Window>();
        WindowSettings ws;
        ws.width = options_.width;
        ws.height = options_.height;
        ws.fullscreen = options_.fullscreen;
        if (!window_->Open(ws)) {
            Log::Warning(Str("No window (", window_->Error(), "); running headless"));
            window_.reset();
            headless_ = true;
        }
    }
    CreateWorld();
    screenshotTaken_.assign(options_.screenshots.size(), false);
    if (startGame) startGame(*world_, options_);

    World& world = *world_;
    auto last = SteadyTime::now();
    auto nextFrame = last;
    while (!world.QuitRequested()) {
        if (options_.frames && int64_t(world.time.frameCount) >= *options_.frames) break;
        if (options_.seconds && world.time.RealtimeSinceStartup() >= *options_.seconds) break;
        TakeDueScreenshots(false);
        const double period = 1.0 / double(FrameRate(world));
        if (headless_) {
            world.Step(period);
            continue;
        }
        const auto now = SteadyTime::now();
        double dt = std::chrono::duration<double>(now - last).count();
        if (world.time.frameCount == 0 || dt <= 0.0) dt = period;
        last = now;
        world.Step(std::min(dt, 0.25));
        window_->SwapBuffers();
        // Pace to the target rate: sleep most of the wait, then yield for the rest.
        nextFrame += std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(period));
        auto after = SteadyTime::now();
        if (nextFrame < after - std::chrono::milliseconds(100)) nextFrame = after;  // far behind: do not sprint
        while (after < nextFrame) {
            const auto left = nextFrame - after;
            if (left > std::chrono::milliseconds(2))
                std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
            else
                std::this_thread::yield();
            after = SteadyTime::now();
        }
    }
    TakeDueScreenshots(true);
    if (stopGame) stopGame(world);
    world.SendApplicationQuit();
    Log::Info(Str("Stopped after ", world.time.frameCount, " frames"));
    world_.reset();
    window_.reset();
    return 0;
}

}  // namespace hideout
