#pragma once
// CageEffect: the cage, smoke, caption and sounds shown on a caught hider, and the effect played
// when it is freed. The caption plays 3 seconds after the cage appears unless the hider is freed first.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace hideout {

class AudioSource;
class GameObject;
class ParticleSystem;

class CageEffect : public Component {
public:
    Ref<GameObject> cageMeshObject;
    Ref<ParticleSystem> particleSmoke;
    Ref<ParticleSystem> particleText;
    Ref<ParticleSystem> particleRescue;
    Ref<AudioSource> audioSourceCaught;
    Ref<AudioSource> audioSourceRescued;
    SequenceHandle particleTextPlaySequence;

    static constexpr float kCaptionDelay = 3.0f;  // [s] scaled game time

    void Play();
    void Stop();

private:
    Sequence PlayCaptionLater();
    void ShowCage(bool shown);
};

}  // namespace hideout
