/*
 * Turns raw device events into held state plus the "this frame" edges that game code polls. The
 * setters compare each event with the held state to find an edge, and that edge stays set until
 * the next BeginFrame. Events therefore have to be fed after BeginFrame and before the frame's
 * readers run. Touches also drive the primary pointer, so pointer code works unchanged on a touch
 * screen.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>

namespace hideout {
namespace {
// Indexed by the value of Key, so the order must match the enum exactly; a key added there needs
// its name at the same place here.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "None",       "A",     "B",     "C",        "D",        "E",         "F",        "G",
    "H",          "I",     "J",     "K",        "L",        "M",         "N",        "O",
    "P",          "Q",     "R",     "S",        "T",        "U",         "V",        "W",
    "X",          "Y",     "Z",     "0",        "1",        "2",         "3",        "4",
    "5",          "6",     "7",     "8",        "9",        "Left",      "Right",    "Up",
    "Down",       "Space", "Enter", "Escape",   "Tab",      "Backspace", "Delete",   "F1",
    "F2",         "F3",    "F4",    "F5",       "F6",       "F7",        "F8",       "F9",
    "F10",        "F11",   "F12",   "GamepadA", "GamepadB", "GamepadX",  "GamepadY", "GamepadStart",
    "GamepadBack"};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (EqualNoCase(kNames[i], name)) return Key(i);
    if (EqualNoCase(name, "Return")) return Key::Enter;
    if (EqualNoCase(name, "Esc")) return Key::Escape;
    return Key::None;
}

std::string_view KeyName(Key key) { return kNames[size_t(key)]; }

void Input::BeginFrame() {
    // held_ is left alone: a key kept down for three frames reads as down in the first and as held
    // in all three.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    pointerDown_ = pointerUp_ = false;
    text_.clear();
    // An ended touch stays listed for the rest of its frame so readers can see it end, and is
    // dropped here.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
        touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

bool Input::AnyKeyDown() const {
    return std::any_of(std::begin(down_), std::end(down_), [](bool b) { return b; });
}

void Input::SetKey(Key k, bool pressed) {
    const size_t i = size_t(k);
    if (k == Key::None || i >= kKeys) return;
    // A repeated press sets no new edge. A press and release within one frame sets both edges and
    // leaves held_ false, so a quick tap is still seen.
    if (pressed && !held_[i]) down_[i] = true;
    if (!pressed && held_[i]) up_[i] = true;
    held_[i] = pressed;
}

void Input::SetPointer(vec2 position, bool pressed) {
    pointer_ = position;
    if (pressed && !pointerHeld_) pointerDown_ = true;
    if (!pressed && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = pressed;
}

void Input::SetTouch(int id, vec2 position, bool down) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    if (it == touches_.end()) {
        if (down) touches_.push_back({id, position, TouchPhase::Began});
    } else {
        it->phase = down ? TouchPhase::Moved : TouchPhase::Ended;
        it->position = position;
    }
    // Touch 0 moves the pointer, and so does another id while it is the only touch listed.
    if (id == 0 || touches_.size() == 1) SetPointer(position, down);
}

void Input::ReleaseAll() {
    // Going through SetKey and SetPointer gives readers the usual "up" edges.
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) SetKey(Key(i), false);
    if (pointerHeld_) SetPointer(pointer_, false);
    for (auto& t : touches_) t.phase = TouchPhase::Ended;
    stick_ = vec2(0.0f);
}

}  // namespace hideout
