/*
 * Play shows the cage and starts a delayed caption; Stop hides both and cancels a caption that is
 * still waiting.
 */
#include "game/characters/cage_effect.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace hideout {

void CageEffect::ShowCage(bool shown) {
    if (GameObject* cage = cageMeshObject.Get()) cage->SetActive(shown);
    // The caption's object goes active at once, but its particles wait for PlayCaptionLater.
    if (ParticleSystem* text = particleText.Get()) text->GetGameObject()->SetActive(shown);
}

void CageEffect::Play() {
    ShowCage(true);
    if (ParticleSystem* smoke = particleSmoke.Get()) smoke->Play();
    if (AudioSource* audio = audioSourceCaught.Get()) audio->Play();
    particleTextPlaySequence = StartSequence(PlayCaptionLater());
}

void CageEffect::Stop() {
    ShowCage(false);
    if (ParticleSystem* rescue = particleRescue.Get()) rescue->Play();
    if (AudioSource* audio = audioSourceRescued.Get()) audio->Play();
    // The handle is empty when no Play came before; clearing it keeps a second Stop from stopping
    // the same sequence again.
    if (particleTextPlaySequence) {
        StopSequence(particleTextPlaySequence);
        particleTextPlaySequence = {};
    }
}

Sequence CageEffect::PlayCaptionLater() {
    co_await Wait(kCaptionDelay);
    if (ParticleSystem* text = particleText.Get()) text->Play();
}

}  // namespace hideout
