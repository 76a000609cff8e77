#pragma once
// CoinController: a coin of a level. It spins, and the first character whose "Hider" or "Seeker"
// collider touches it consumes it and raises the coins' shared collected event; the game
// controller credits the value only when the steered character took it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/util/one_listener.h"

namespace hideout {

class AudioSource;
class Character;
class Collider;
class ParticleSystem;
class Transform;

class CoinController : public Component {
public:
    int value = 1;
    Ref<Collider> collider;
    Transform* pivot = nullptr;  // the spinning visual, a child of the coin
    Ref<AudioSource> audioSourceCollected;
    Ref<ParticleSystem> particleNormal;
    Ref<ParticleSystem> particleCollected;
    // One event for every coin: (collecting character, coin).
    static inline OneListener<Character*, CoinController*> CoinCollectedEvent;

    static constexpr float kSpinSpeed = 100.0f;  // [degrees/s]

    void OnCollected(Character* character);

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace hideout
