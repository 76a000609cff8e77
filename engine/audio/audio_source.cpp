/*
 * Keeps the playback state of one sound emitter and leaves the mixing to AudioSystem. Awake
 * connects the two; Play and PlayOneShot then take voice ids from the system and record what
 * should sound. Once a frame the system calls Advance to move the positions and end clips, then
 * copies the resulting state into its voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {

void AudioSource::Awake() {
    system_ = &AudioSystem::Get(GetWorld());
    system_->Register(this);
}

void AudioSource::OnEnable() {
    playedSinceEnable_ = false;
    if (playOnAwake && clip) Play();
}

// Sources built in code get their clip after they were enabled; they start on their first frame.
void AudioSource::Start() {
    // playedSinceEnable_ also covers a clip that was played and stopped before the first frame,
    // which must not start again.
    if (playOnAwake && clip && !playedSinceEnable_ && !playing_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    // The system holds raw pointers to its sources, so this one has to leave the list before it
    // dies.
    if (system_ && GetWorld().GetSystem<AudioSystem>() == system_) system_->Unregister(this);
    system_ = nullptr;
}

void AudioSource::Play() {
    // Set before the checks, so even a refused Play keeps Start from playing on its own.
    playedSinceEnable_ = true;
    if (!IsActiveAndEnabled()) {
        Log::Warning(Str("AudioSource on '", GetGameObject()->name, "': cannot play a disabled audio source"));
        return;
    }
    if (!clip) {
        Log::Warning(Str("AudioSource on '", GetGameObject()->name, "': Play without a clip"));
        return;
    }
    if (system_) {
        // A restart needs a fresh id: under the old one Sync would find the running voice and let
        // it go on from where it was.
        system_->CutVoice(voice_);
        voice_ = system_->NewVoiceId();
    }
    playing_ = true;
    paused_ = false;
    position_ = 0;
    seeked_ = false;
}

void AudioSource::Stop() {
    if (system_) {
        system_->CutVoice(voice_);
        for (auto& s : oneShots_) system_->CutVoice(s.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    // One flag pauses the main clip and the one-shots together; an idle source is not marked.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            Str("AudioSource on '", GetGameObject()->name, "': cannot play a one-shot on a disabled audio source"));
        return;
    }
    if (!oneShotClip) {
        Log::Warning(Str("AudioSource on '", GetGameObject()->name, "': PlayOneShot without a clip"));
        return;
    }
    OneShot s;
    s.clip = oneShotClip;
    s.volumeScale = volumeScale;
    s.voice = system_ ? system_->NewVoiceId() : 0;
    oneShots_.push_back(std::move(s));
    paused_ = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->Length() : 0.0f;
    position_ = std::clamp(double(seconds), 0.0, double(length));
    seeked_ = true;
}

float AudioSource::Gain(float scale) const {
    if (mute) return 0.0f;
    const AudioMixerGroup* group = outputAudioMixerGroup;
    if (!group && system_) group = system_->Mixer().Master();
    // Only the lower end of scale is limited, so a one-shot can exceed the source's volume: 0.5 *
    // 2 * a group gain of 0.1 gives 0.1.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale) * (group ? group->EffectiveGain() : 1.0f);
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    // Sync treats pitch the same way, which keeps this clock and the device voice at one rate.
    double rate = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0;
    if (playing_) {
        double length = clip ? clip->Length() : 0.0;
        position_ += seconds * rate;
        if (position_ >= length) {
            if (loop) {
                // A long frame can pass the end more than once: in a 2 s clip, 4.5 s wraps to 0.5
                // s. A zero length must not reach fmod.
                position_ = length > 0 ? std::fmod(position_, length) : 0.0;
            } else {
                // Ended: the device voice plays out its last samples on its own.
                playing_ = false;
                position_ = 0;
                voice_ = 0;
            }
        }
    }
    // One-shots follow the source's pitch but ignore loop. Dropping an entry does not cut its
    // voice.
    for (auto& s : oneShots_) s.position += seconds * rate;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.position >= double(s.clip->Length()); }),
                    oneShots_.end());
}

}  // namespace hideout
