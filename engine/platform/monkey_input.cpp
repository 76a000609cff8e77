/*
 * Feeds the world one random action at a time, as a small state machine stepped in the Input
 * phase. An idle frame starts an action. Held taps, drags, stick pushes and pauses then own the
 * following frames, counted by framesLeft_, until they end what they began and go idle again;
 * button presses, keys and resizes leave the state idle. Every choice draws from the one seeded
 * generator, so adding or removing a draw changes all that follows for a given seed.
 */
#include "engine/platform/monkey_input.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace hideout {
namespace {
// Keys a player might press. Escape and the fullscreen key are left out: they end or reshape a
// window session rather than exercise the game.
constexpr Key kKeys[] = {Key::W,     Key::A,     Key::S,     Key::D,         Key::Up,      Key::Down, Key::Left,
                         Key::Right, Key::Space, Key::Enter, Key::Backspace, Key::Num1,    Key::Num5, Key::Tab,
                         Key::F1,    Key::F2,    Key::F3,    Key::GamepadA,  Key::GamepadB};
constexpr int kSizes[][2] = {{540, 960}, {720, 1280}, {960, 540}, {360, 640}, {1080, 1920}, {800, 600}};
}  // namespace

void MonkeyInput::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Input) return;
    switch (doing_) {
        case Doing::Nothing:
            StartAction(world);
            return;
        case Doing::Tap:
            if (--framesLeft_ <= 0) {
                world.input.SetPointer(from_, false);
                doing_ = Doing::Nothing;
            }
            return;
        case Doing::Drag: {
            // With dragFrames_ at 10, t goes 0, 0.1 and so on to 0.9, where framesLeft_ reaches
            // zero and the finger lifts at that point.
            const float t = 1.0f - float(framesLeft_) / float(dragFrames_);
            const vec2 p = glm::mix(from_, to_, glm::clamp(t, 0.0f, 1.0f));
            if (--framesLeft_ <= 0) {
                world.input.SetTouch(0, p, false);
                doing_ = Doing::Nothing;
            } else {
                world.input.SetTouch(0, p, true);
            }
            return;
        }
        case Doing::Stick:
            if (--framesLeft_ <= 0) {
                world.input.SetGamepadStick(vec2(0.0f), false);
                doing_ = Doing::Nothing;
            }
            return;
        case Doing::Paused:
            // Counted in Input phases, so the resume depends on those still arriving while the
            // application is paused.
            if (--framesLeft_ <= 0) {
                world.SendApplicationPause(false);
                doing_ = Doing::Nothing;
            }
            return;
    }
}

void MonkeyInput::StartAction(World& world) {
    ++actions_;
    // One roll picks the action by cumulative thresholds: button 30%, pointer tap 20%, drag 20%,
    // stick 15%, key 10%, pause 3%, resize 2%. A roll of 0.62 is a drag.
    const float r = Uniform();
    if (r < 0.30f) {
        // A tap on a visible button, when there is one.
        std::vector<Button*> visible;
        UiSystem& ui = UiSystem::Get(world);
        // The press goes by name, so a button counts only if looking up its name gives back this
        // very object.
        for (Button* b : world.FindObjectsOfType<Button>())
            if (ui.FindVisibleButton(world, b->GetGameObject()->name) == b) visible.push_back(b);
        // Pick needs at least one entry, as Pick(0) would ask for the invalid range 0 to -1.
        if (!visible.empty()) {
            Button* b = visible[size_t(Pick(int(visible.size())))];
            ui.PressButtonNamed(world, b->GetGameObject()->name);
        }
    } else if (r < 0.50f) {
        from_ = RandomPoint(world);
        world.input.SetPointer(from_, true);
        doing_ = Doing::Tap;
        framesLeft_ = 1 + Pick(4);
    } else if (r < 0.70f) {
        from_ = RandomPoint(world);
        // Moves up to 200 pixels either way on each axis, unclamped, so a drag may leave the
        // screen.
        to_ = from_ + vec2(Uniform() - 0.5f, Uniform() - 0.5f) * 400.0f;
        dragFrames_ = framesLeft_ = 10 + Pick(90);
        world.input.SetTouch(0, from_, true);
        doing_ = Doing::Drag;
    } else if (r < 0.85f) {
        world.input.SetGamepadStick({Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f}, true);
        framesLeft_ = 10 + Pick(120);
        doing_ = Doing::Stick;
    } else if (r < 0.95f) {
        world.input.SetKey(kKeys[Pick(int(std::size(kKeys)))], true);
        // Released on the next action's frame at the latest.
        for (Key k : kKeys)
            if (world.input.GetKey(k) && Uniform() < 0.5f) world.input.SetKey(k, false);
    } else if (r < 0.98f) {
        world.SendApplicationPause(true);
        framesLeft_ = 1 + Pick(30);
        doing_ = Doing::Paused;
    } else {
        const auto& s = kSizes[Pick(int(std::size(kSizes)))];
        world.screen.width = s[0];
        world.screen.height = s[1];
    }
}

}  // namespace hideout
