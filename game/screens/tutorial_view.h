#pragma once
// TutorialView: the hint overlay that fades in when a level play begins and fades out at the
// first steering of any kind: a tap on the open play area (taps on controls leave it up), or the
// keys or gamepad stick pushing the play joystick.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace hideout {
class CanvasGroup;
class Joystick;
class RectTransform;

class TutorialView : public Component {
public:
    Ref<CanvasGroup> panelGroup;
    // The hint animation: a pointing hand that swings across the overlay while it is up.
    Ref<RectTransform> animation;
    Ref<Joystick> joystick;  // the play joystick; keys and the gamepad steer through it
    float fadeDuration = 0.35f;
    Tween OpenTween;
    bool isClosing = false;

    void Open();
    void Close();
    // Shown and not fading out.
    bool IsOpen() const;
    void Update() override;

private:
    Tween hint_;
};

}  // namespace hideout
