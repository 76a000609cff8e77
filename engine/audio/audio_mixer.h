#pragma once
// AudioMixer: the world's mixer groups and their exposed parameters. Groups form a tree:
// "Master" with the children "Music" and "Effects". Volumes are in decibels: 0 dB is full volume,
// -80 dB or less is exactly silent, gain = 10^(dB/20) in between. Exposed parameters:
// "MusicVolume" (the Music group), "EffectVolume" (the Effects group), "MasterVolume" (Master).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}
    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    float VolumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db) { volumeDb_ = db; }
    // Linear gain of this group times all its ancestors'.
    float EffectiveGain() const;

private:
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;

    AudioMixer();
    // Linear gain of a level in decibels (<= -80 dB gives exactly 0).
    static float DbToGain(float db);

    // Sets an exposed parameter; false (and a warning) for an unknown name.
    bool SetFloat(std::string_view name, float value);
    // Reads an exposed parameter into `value`; false for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the parameter's default (0 dB).
    bool ClearFloat(std::string_view name);

    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup* Master() const { return groups_[0].get(); }
    AudioMixerGroup* Music() const { return groups_[1].get(); }
    AudioMixerGroup* Effects() const { return groups_[2].get(); }

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace hideout
