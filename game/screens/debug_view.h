#pragma once
// DebugView: a testing panel (toggled with F1) that jumps to a typed level number.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/object.h"

namespace hideout {
class GameObject;
class InputField;

class DebugView : public Component {
public:
    static constexpr Key kToggleKey = Key::F1;

    // Ends the current level play, clears the level and loads the profile's level; set by the
    // game layout to the game flow's operations.
    std::function<void()> reloadLevel;
    Ref<InputField> inputField;
    Ref<GameObject> panel;  // the panel itself; this component sits on an always-active parent

    void Open();
    void Close();
    void LoadMap();
    void Update() override;
};

}  // namespace hideout
