#pragma once
// AudioClip: decoded sound in the engine's one sample format: 32-bit float, stereo interleaved,
// 48 kHz. Loaded from WAV (SDL) or OGG Vorbis (stb_vorbis) files; a file that is missing or cannot
// be read logs one clear line and gives a valid silent clip of length 0, so playing it is silence.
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
    // Loads `stem`.wav, or `stem`.ogg when there is no WAV (shipped sounds may come in either).
    // With neither, one warning names both and the clip is silent. Never null.
    static std::shared_ptr<AudioClip> LoadSound(const std::string& stem);
    // A clip from samples in any rate and channel count (1 or 2), converted to the engine format.
    static std::shared_ptr<AudioClip> Create(std::string name, const float* samples, int frames, int channels,
                                             int frequency);
    // A silent clip of the given length (placeholder sounds, tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds = 0.0f);

    float Length() const { return float(double(Frames()) / kFrequency); }  // [s]
    int Frames() const { return int(data_.size() / kChannels); }           // sample frames
    int Frequency() const { return kFrequency; }
    int Channels() const { return kChannels; }
    // False for the silent stand-in made when loading failed.
    bool LoadedFromFile() const { return loaded_; }
    const std::vector<float>& Data() const { return data_; }  // interleaved L R L R ...

private:
    std::vector<float> data_;
    bool loaded_ = false;
};

}  // namespace hideout
