/*
 * Raises onClick for pointer clicks and scripted presses alike, ignoring both while not
 * interactable.
 */
#include "engine/ui/button.h"

namespace hideout {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace hideout
