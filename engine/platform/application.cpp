/*
 * Owns the window and the world and drives them from start to exit. Run settles whether there is a
 * window, builds the world to match, then repeats limit checks, due screenshots and one world step
 * until something ends the run. With a window each step is followed by a buffer swap, a look at
 * the render quality and, unless uncapped, a wait for the next frame's deadline. The headless flag
 * must be final before the world is created, since the clock, the renderer and the audio depend on
 * it.
 */
#include "engine/platform/application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/content_location.h"
#include "engine/platform/quality_governor.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"

namespace hideout {
namespace {
using SteadyTime = std::chrono::steady_clock;

int FrameRate(const World& world) { return world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60; }
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

// Defined here because the header only forward-declares Window and QualityGovernor, and unique_ptr
// needs the complete types to delete them. After a finished Run both pointers are null already and
// the resets do nothing.
Application::~Application() {
    // The world (and its GL backend) goes before the window's context.
    world_.reset();
    window_.reset();
}

void Application::CreateWorld() {
    WorldSettings settings;
    // The flag decides, not the value, so an explicit seed of 0 is honoured.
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
        // The drawable can differ from the size asked for, as on a high-density display; an empty
        // size leaves the requested one in place.
        if (w > 0 && h > 0) {
            world_->screen.width = w;
            world_->screen.height = h;
        }
        // The renderer comes first so every later system and the game find it.
        const RenderQuality quality = ChooseQuality();
        world_->AddSystem<RenderSystem>(CreateGlRenderBackend(quality.samples, quality.scale));
        world_->AddSystem<SdlInputSystem>(window_.get());
    } else {
        world_->AddSystem<RenderSystem>();
    }
    world_->AddSystem<AudioSystem>(headless_);
}

// Takes the option first, then the stored preference, then automatic. Only the automatic case
// creates governor_, and its absence is what later keeps an explicit choice fixed.
RenderQuality Application::ChooseQuality() {
    // Multisampled edges suit the low-poly scene best (its outlines are a few pixels wide on a
    // phone-sized window), so automatic starts there and gives way as the frames need.
    std::string text = options_.quality, from = "--quality";
    if (text.empty()) {
        const std::string prefs = (options_.dataDir.empty() ? std::string(".") : options_.dataDir) + "/prefs.json";
        std::ifstream in(prefs);
        // Parsing without exceptions turns broken JSON into a discarded value, which is not an
        // object, so a damaged file counts as having no preference.
        const nlohmann::json stored = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (stored.is_object() && stored.contains("render_quality")) {
            from = "'render_quality' in " + prefs;
            // A value of another type becomes "?" so that it still goes through Parse; left empty,
            // it would pass for no preference at all.
            text = stored["render_quality"].is_string() ? stored["render_quality"].get<std::string>() : "?";
        }
    }
    bool automatic = true;
    std::string why;
    std::optional<RenderQuality> q = text.empty() ? RenderQuality::Levels().front()
                                                  : RenderQuality::Parse(text, automatic, why);
    if (!q) {
        Log::Warning(Str(from, ": ", why, "; choosing it automatically"));
        q = RenderQuality::Levels().front();
        // Set again because Parse was given this flag to write to before it failed.
        automatic = true;
    }
    if (automatic) {
        // Sized from the same list that GovernQuality indexes with Level(), so the two must go on
        // using one list.
        governor_ = std::make_unique<QualityGovernor>(int(RenderQuality::Levels().size()));
        Log::Info(Str("Render quality: automatic, starting at ", q->Describe()));
    } else {
        Log::Info(Str("Render quality: ", q->Describe(), " (", from, ")"));
    }
    return *q;
}

// Applies a new level only when the governor reports a change. busySeconds runs from the start of
// the step to the end of the swap and leaves out the pacing wait, which would otherwise make light
// frames look as long as the whole period.
void Application::GovernQuality(double busySeconds) {
    if (!governor_ || !governor_->Frame(busySeconds)) return;
    const RenderQuality& q = RenderQuality::Levels()[size_t(governor_->Level())];
    RenderSystem::Get(*world_).Backend().SetScreenQuality(q.samples, q.scale);
    Log::Info(Str("Render quality: ", q.Describe(), " (frames took ", governor_->LastMedian() * 1000.0, " ms a frame)"));
}

// Must run before the step, since a request is served at the end of the coming frame. The final
// call has no such frame left, so it reports whatever is still pending. screenshotTaken_ runs
// parallel to the request list and keeps each entry from being handled twice.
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
    // Sized before the loop because TakeDueScreenshots indexes it without a check.
    screenshotTaken_.assign(options_.screenshots.size(), false);
    if (startGame) startGame(*world_, options_);

    World& world = *world_;
    // Read after startGame, so loading time counts neither towards the first deadline nor towards
    // the final frame rate.
    auto last = SteadyTime::now();
    auto nextFrame = last;
    const auto started = last;
    auto rateSince = last;
    int64_t rateFrames = 0;
    while (!world.QuitRequested()) {
        // Tested before stepping, so a limit of 0 frames runs none.
        if (options_.frames && int64_t(world.time.frameCount) >= *options_.frames) break;
        // Comes ahead of the screenshots: with --seconds 5 a shot asked for at 5 s is reported as
        // not taken.
        if (options_.seconds && world.time.RealtimeSinceStartup() >= *options_.seconds) break;
        TakeDueScreenshots(false);
        // Computed anew each time round, so the game can change its target rate while running.
        const double period = 1.0 / double(FrameRate(world));
        if (headless_) {
            world.Step(period);
            continue;
        }
        const auto now = SteadyTime::now();
        double dt = std::chrono::duration<double>(now - last).count();
        // The first frame has no earlier one to measure from and takes one nominal period.
        if (world.time.frameCount == 0 || dt <= 0.0) dt = period;
        last = now;
        // After a stall of 2 s the game steps by 0.25 s; the rest is dropped, since last has
        // already moved on.
        world.Step(std::min(dt, 0.25));
        window_->SwapBuffers();
        GovernQuality(std::chrono::duration<double>(SteadyTime::now() - now).count());
        if (options_.uncapped) {
            // Running flat out is for measuring: say what it gives every ten seconds.
            ++rateFrames;
            // Divides by the measured span, not by ten: 1500 frames in 10.2 s give about 147 a
            // second.
            const double span = std::chrono::duration<double>(SteadyTime::now() - rateSince).count();
            if (span >= 10.0) {
                const RenderBackend& backend = RenderSystem::Get(world).Backend();
                Log::Info(Str("Frame rate: ", double(rateFrames) / span, " a second over the last ", span, " s (",
                              RenderQuality{backend.ScreenSamples(), backend.ScreenScale()}.Describe(), ")"));
                rateFrames = 0;
                rateSince = SteadyTime::now();
            }
            continue;
        }
        // Pace to the target rate: sleep most of the wait, then yield for the rest.
        nextFrame += std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(period));
        auto after = SteadyTime::now();
        if (nextFrame < after - std::chrono::milliseconds(100)) nextFrame = after;  // far behind: do not sprint
        while (after < nextFrame) {
            const auto left = nextFrame - after;
            // With 10 ms left it sleeps for 9, keeping a margin because a sleep may overrun; the
            // last 2 ms or less are spent yielding.
            if (left > std::chrono::milliseconds(2))
                std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
            else
                std::this_thread::yield();
            after = SteadyTime::now();
        }
    }
    TakeDueScreenshots(true);
    // The world is still whole here, so the callback can read its final state.
    if (stopGame) stopGame(world);
    world.SendApplicationQuit();
    if (headless_) {
        Log::Info(Str("Stopped after ", world.time.frameCount, " frames"));
    } else {
        const double seconds = std::chrono::duration<double>(SteadyTime::now() - started).count();
        Log::Info(Str("Stopped after ", world.time.frameCount, " frames (",
                      seconds > 0.0 ? double(world.time.frameCount) / seconds : 0.0, " a second)"));
    }
    // The GL backend needs its context while it is torn down, so the world goes first. GetWorld
    // returns null from here on.
    world_.reset();
    window_.reset();
    return 0;
}

}  // namespace hideout
