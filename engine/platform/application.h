#pragma once
// Application: builds the world from the program options, adds the engine systems (renderer
// first: OpenGL in a window, null headless; then audio), lets the game start, and runs the frame
// loop until quit or the --frames / --seconds limit, taking the requested screenshots.
// In a window the steady clock drives time and frames are limited to time.targetFrameRate
// (60 when -1; --uncapped runs them back to back), and the render quality is the one asked for
// (--quality, else "render_quality" in prefs.json) or chosen from the frame times (auto, see
// QualityGovernor); headless the virtual clock advances one target frame per step, as fast as the
// CPU allows. A window that cannot be opened is logged and the run goes on headless.
#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "engine/platform/app_options.h"
#include "engine/render/render_quality.h"

namespace hideout {

class QualityGovernor;
class Window;

class Application {
public:
    using StartCallback = std::function<void(World&, const AppOptions&)>;
    using StopCallback = std::function<void(World&)>;

    explicit Application(AppOptions options);
    ~Application();

    // Runs the whole program; returns the process exit code. `stopGame` runs after the last
    // frame, before the world hears of the quit.
    int Run(const StartCallback& startGame, const StopCallback& stopGame = {});

    World* GetWorld() { return world_.get(); }
    bool IsHeadless() const { return headless_; }

private:
    void CreateWorld();
    void TakeDueScreenshots(bool final);
    // The quality asked for, or the best level with the governor made when it is automatic.
    RenderQuality ChooseQuality();
    void GovernQuality(double busySeconds);

    AppOptions options_;
    std::unique_ptr<QualityGovernor> governor_;
    bool headless_ = false;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    std::vector<bool> screenshotTaken_;
};

}  // namespace hideout
