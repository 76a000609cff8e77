/*
 * Turns mixer levels in decibels into linear gains for the sources. Callers change a level by
 * parameter name, and EffectiveGain multiplies up the parent chain each time it is asked, so a
 * change takes effect at the next query.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/core/log.h"

namespace hideout {

float AudioMixerGroup::EffectiveGain() const {
    float g = 1.0f;
    // Gains multiply where decibels would add: Music at -20 dB under Master at -20 dB gives 0.1 *
    // 0.1 = 0.01. A silent ancestor makes the result 0.
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= AudioMixer::DbToGain(p->volumeDb_);
    return g;
}

AudioMixer::AudioMixer() {
    // Master(), Music() and Effects() read fixed indices, so this order matters. The groups live
    // on the heap, so parent pointers survive the vector's growth.
    groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
    groups_.push_back(std::make_unique<AudioMixerGroup>("Music", groups_[0].get()));
    groups_.push_back(std::make_unique<AudioMixerGroup>("Effects", groups_[0].get()));
    exposed_ = {{"MasterVolume", Master()}, {"MusicVolume", Music()}, {"EffectVolume", Effects()}};
}

float AudioMixer::DbToGain(float db) {
    if (!(db > kSilentDb)) return 0.0f;                   // also NaN
    return std::min(std::pow(10.0f, db / 20.0f), 10.0f);  // +20 dB at most, as a mixer fader allows
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (auto& e : exposed_)
        if (e.name == name) {
            // Stored unclamped; DbToGain applies the limits.
            e.group->SetVolumeDb(value);
            return true;
        }
    Log::Warning(Str("AudioMixer: no exposed parameter '", name, "' (MasterVolume, MusicVolume, EffectVolume)"));
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (auto& e : exposed_)
        if (e.name == name) {
            value = e.group->VolumeDb();
            return true;
        }
    return false;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    for (auto& e : exposed_)
        if (e.name == name) {
            e.group->SetVolumeDb(0.0f);
            return true;
        }
    return false;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

}  // namespace hideout
