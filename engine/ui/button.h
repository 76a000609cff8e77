#pragma once
// Button: raises onClick when a press is released over it (press and release on the same
// control) while it is interactable.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace hideout {

class Button : public Selectable {
public:
    Event<> onClick;

    // Clicks as if tapped, if interactable (scripts, bots, tests); false when it was not.
    bool Press();

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace hideout
