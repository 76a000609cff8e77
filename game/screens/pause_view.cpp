/*
 * Turns the pause and resume notifications into a saved and restored state: pausing stores the
 * time scale and the master level before it overwrites them, and resuming writes the stored values
 * back.
 */
#include "game/screens/pause_view.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/screens/screen_common.h"

namespace hideout {

void PauseView::OnApplicationPause(bool paused) {
    // A second pause in a row would store the zero time scale as the value to restore.
    if (paused == paused_) return;
    paused_ = paused;
    World& w = GetWorld();
    if (paused) {
        timeScaleBefore_ = w.time.timeScale;
        w.time.timeScale = 0.0f;
        // The master level, not the music and sound switches: those stay the player's choice.
        if (audioMixer) {
            if (!audioMixer->GetFloat("MasterVolume", masterDbBefore_)) masterDbBefore_ = 0.0f;
            audioMixer->SetFloat("MasterVolume", AudioMixer::kSilentDb);
        }
    } else {
        w.time.timeScale = timeScaleBefore_;
        if (audioMixer) audioMixer->SetFloat("MasterVolume", masterDbBefore_);
    }
    screens::SetShown(panel, paused);
    screens::TraceScreen("paused", paused);
}

}  // namespace hideout
