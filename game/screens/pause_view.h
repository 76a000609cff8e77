#pragma once
// PauseView: the "Paused" overlay. The application pause notification (the window lost focus,
// the phone sent the game to the background) stops game time (time scale 0), silences the whole
// mix and shows the overlay over every screen; the resume notification puts all three back.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class AudioMixer;
class GameObject;

class PauseView : public Component {
public:
    Ref<GameObject> panel;  // the overlay, hidden while the game runs
    AudioMixer* audioMixer = nullptr;

    bool IsPaused() const { return paused_; }
    void OnApplicationPause(bool paused) override;

private:
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
    float masterDbBefore_ = 0.0f;
};

}  // namespace hideout
