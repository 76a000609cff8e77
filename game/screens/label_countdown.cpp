/*
 * Writes a number into a text label and turns the label with the camera each frame.
 */
#include "game/screens/label_countdown.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/text_mesh.h"

namespace hideout {

void LabelCountdown::SetCountdownTime(int second, bool) {
    if (textLabel) textLabel->text = std::to_string(second);
}

void LabelCountdown::Update() {
    if (!textLabel || !cameraTransform) return;
    // Uses the camera's direction, not its position, so the label stays parallel to the view
    // wherever it stands.
    textLabel->GetTransform().SetForward(-cameraTransform->Forward());
}

}  // namespace hideout
