#pragma once
// AudioSystem: the world's audio output and mixer. The program creates it once
// (world.AddSystem<AudioSystem>(headless)); AudioSystem::Get adds a null-device one for tests and
// tools. Sources' bookkeeping (playing, position, one-shot ends) runs on the main thread in the
// render phase with unscaled time in both modes. With a device, an SDL audio callback mixes the
// voices on the audio thread; the main thread hands it voice parameters once a frame under a mutex.
// When no device opens, it logs why and runs as the null device.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace hideout {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(bool nullDevice);
    ~AudioSystem() override;

    static AudioSystem& Get(World& world);

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }
    bool HasDevice() const { return device_ != 0; }

    void OnPhase(FramePhase phase, World& world) override;

    // Mixes `frames` stereo frames of what the voices play now into `out` (interleaved, 48 kHz),
    // advancing the voices. The device callback uses it; headless tools and tests may call it when
    // there is no device.
    void RenderSamples(float* out, int frames);

    size_t SourceCount() const { return sources_.size(); }
    size_t VoiceCount() const;

private:
    friend class AudioSource;
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;  // released on the main thread only
        double frame = 0;                       // read position in clip frames
        float gain = 0;
        float appliedGain = 0;  // gain at the end of the last mix; changes ramp over one buffer
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool finished = false;  // set by the mixer at the clip's end
        bool detached = false;  // the source let go; remove once finished
        bool alive = true;      // seen in this frame's sync
    };

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    uint64_t NewVoiceId() { return nextVoice_++; }
    // Ends a voice at once (Stop, a restart); voices that simply lose their source play out.
    void CutVoice(uint64_t id) {
        if (id) cut_.push_back(id);
    }
    void Sync();
    Voice* FindVoice(uint64_t id);

    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> snapshot_;
    mutable std::mutex mutex_;  // guards voices_ between the main and the audio thread
    std::vector<Voice> voices_;
    std::vector<uint64_t> cut_;
    uint64_t nextVoice_ = 1;
    uint32_t device_ = 0;  // SDL_AudioDeviceID, 0 = null device
    bool sdlAudioInit_ = false;
};

}  // namespace hideout
