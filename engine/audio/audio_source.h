#pragma once
// AudioSource: plays an AudioClip on its object: Play/Stop/Pause, looping, volume, pitch, mute,
// one-shots layered over the main clip, and a mixer group to go through (nullptr = straight to
// "Master"). Playback position advances with unscaled time, on the device and headless alike.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hideout {

class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // [Limit: 0..1]
    float pitch = 1.0f;   // playback rate [Limit: > 0]
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` when enabled (or on Start when the clip came later)
    bool mute = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // owned by the world's AudioMixer

    void Play();
    void Stop();  // also ends the one-shots
    void Pause();
    void UnPause();
    // Plays `oneShotClip` once on top of whatever plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);

    // True while the main clip plays (not paused) or a one-shot still sounds.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    float GetTime() const { return float(position_); }  // [s] position in the main clip
    void SetTime(float seconds);
    int ActiveOneShotCount() const { return int(oneShots_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double position = 0;  // [s]
        uint64_t voice = 0;
    };
    // The system's per-frame bookkeeping: advances positions by `seconds` of unscaled time.
    void Advance(double seconds);
    float Gain(float scale) const;

    std::vector<OneShot> oneShots_;
    double position_ = 0;  // [s]
    bool playing_ = false;
    bool paused_ = false;
    bool seeked_ = false;  // the device voice must jump to position_
    bool playedSinceEnable_ = false;
    uint64_t voice_ = 0;  // device voice of the main clip, 0 = none
    AudioSystem* system_ = nullptr;
};

}  // namespace hideout
