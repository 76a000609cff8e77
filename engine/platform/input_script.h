#pragma once
// Timed input from a text file (docs/input-script.md). One command per line, '#' starts a comment:
//   at SECONDS joystick X Y | at SECONDS release | at SECONDS tap NAME | at SECONDS key NAME
//   at SECONDS press X Y | at SECONDS move X Y | at SECONDS release X Y   (a finger, window pixels)
//   at SECONDS pause | at SECONDS resume | at SECONDS quit
// SECONDS count on the world's clock (virtual when headless). Lines that make no sense are
// reported and skipped (the first hundred one by one, the rest counted); commands that cannot be
// carried out are reported and the script goes on. A script past kMaxScriptBytes is refused.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"

namespace hideout {

struct InputCommand {
    enum class Kind { Joystick, Release, Tap, Key, Press, Move, Lift, Pause, Resume, Quit };
    double at = 0.0;
    Kind kind = Kind::Release;
    // Joystick: -1..1 each, y up. Press, Move, Lift (`release X Y`): window pixels, origin
    // top-left, y down.
    float x = 0.0f, y = 0.0f;
    std::string name;          // tap target or key name
    int line = 0;
};

struct InputScript {
    static constexpr size_t kMaxScriptBytes = size_t(1) << 20;
    // Problem lines beyond these are counted in one last entry instead of one entry each.
    static constexpr size_t kMaxReportedErrors = 100;

    std::vector<InputCommand> commands;  // sorted by time, stable
    std::vector<std::string> errors;     // "FILE:LINE: message"
    std::vector<int> errorLines;         // the line of each entry of `errors` (0: the file itself)
};

InputScript ParseInputScript(const std::string& text, const std::string& fileName);
InputScript LoadInputScript(const std::string& path);

// What the game lets a script (or a bot) do. Unset hooks make the command fail (reported).
struct InputHooks {
    std::function<void(float x, float y)> setJoystick;
    std::function<void()> releaseJoystick;
    // false, with why in `why`: no such visible button, or something covers it
    std::function<bool(const std::string& name, std::string& why)> tap;
    std::function<void(const std::string& message)> report;  // a command that failed
};

// Plays a script in the Input phase of every frame. The script's bad lines are logged and traced
// ("script_error") when the player is made.
class InputScriptPlayer : public WorldSystem {
public:
    InputScriptPlayer(InputScript script, InputHooks hooks);
    void OnPhase(FramePhase phase, World& world) override;
    bool Finished() const { return next_ >= script_.commands.size(); }
    InputHooks& Hooks() { return hooks_; }

private:
    void Run(const InputCommand& c, World& world);

    InputScript script_;
    InputHooks hooks_;
    size_t next_ = 0;
    std::vector<Key> releaseNextFrame_;
    bool fingerDown_ = false;  // the script's finger (touch 0) is pressed
};

}  // namespace hideout
