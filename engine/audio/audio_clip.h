#pragma once
// AudioClip: decoded sound in the engine's one sample format: 32-bit float, stereo interleaved,
// 48 kHz. Loaded from WAV (SDL) or OGG Vorbis (stb_vorbis) files; a file that is missing or cannot
// be read logs one clear line and gives a valid silent clip of length 0, so playing it is silence.
// A WAV is converted when it is loaded if the world's audio system has a device to play it on, and
// otherwise (headless, tools) only when its samples are first asked for: its length is known from
// the file either way, so a clip nobody hears is never converted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hideout {

class AudioClip {
public:
    static constexpr int kFrequency = 48000;  // [Hz] every clip and the output device
    static constexpr int kChannels = 2;

    std::string name;

    // Loads a .wav or .ogg file (by extension; others are tried as WAV). Never null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same, converting a WAV now or when its samples are first asked for.
    static std::shared_ptr<AudioClip> Load(const std::string& path, bool convertNow);
    // Loads `stem`.wav, or `stem`.ogg when there is no WAV (shipped sounds may come in either).
    // With neither, one warning names both and the clip is silent. Never null.
    static std::shared_ptr<AudioClip> LoadSound(const std::string& stem);
    // A clip from samples in any rate and channel count (1 or 2), converted to the engine format.
    static std::shared_ptr<AudioClip> Create(std::string name, const float* samples, int frames, int channels,
                                             int frequency);
    // A silent clip of the given length (placeholder sounds, tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds = 0.0f);

    float Length() const { return float(double(Frames()) / kFrequency); }  // [s]
    int Frames() const { return frames_; }                                   // sample frames
    int Frequency() const { return kFrequency; }
    int Channels() const { return kChannels; }
    // False for the silent stand-in made when loading failed.
    bool LoadedFromFile() const { return loaded_; }
    // Interleaved L R L R ..., Frames() of them; converts a WAV loaded without a device the first
    // time (on the main thread: the mixer thread only plays clips converted when loaded).
    const std::vector<float>& Data() const;
    // Whether the samples are there yet.
    bool Converted() const { return pending_.empty(); }

private:
    mutable std::vector<float> data_;
    int frames_ = 0;
    bool loaded_ = false;
    // A WAV's samples as read, until Data() converts them.
    mutable std::vector<uint8_t> pending_;
    uint16_t pendingFormat_ = 0;
    int pendingChannels_ = 0;
    int pendingFrequency_ = 0;
};

}  // namespace hideout
