#pragma once
// Seeker: the one figure that hunts. Holds its state and animation and owns the two tests the
// game turns on: whether it catches a hider now (reach, forward cone, no wall or door between)
// and whether it hears one (a moving hider within earshot). Its controller runs the tests.
#include <string>

#include "engine/core/layers.h"
#include "game/characters/character.h"
#include "game/characters/hider.h"

namespace hideout {

class ParticleSystem;
class SkinnedMeshRenderer;

class Seeker : public Character {
public:
    enum class State { Start = 0, Seek = 1, Look = 2, Hear = 3, Win = 4, Lose = 5 };

    std::string id;              // skin id, "seeker_F" ...
    float hearDistance = 5.0f;   // [units]
    float catchDistance = 2.0f;  // [units]
    Ref<SkinnedMeshRenderer> bodyRenderer;
    Ref<ParticleSystem> particleRewardCatch;
    float catchDistanceSqr = 0.0f;  // set at StartGame; nothing is caught before
    State state = State::Start;
    static inline LayerMask wallBitmask = 0;  // "Wall" and "Door", set at StartGame

    bool CanCatch(Hider* hider);
    bool CanHear(const Hider* hider) const;
    void CheckCatchHiders();
    void ToStartState();
    void ToSeekState();
    void ToLookState();
    void ToHearState();
    void ToWinState();
    void ToLoseState();
    SkinnedMeshRenderer* BodyRenderer() const override { return bodyRenderer.Get(); }
    SpeedBoostEffect* SpeedTrails() const override;

protected:
    void PrepareForPlay() override;

private:
    void Enter(State s, const char* animation);
};

}  // namespace hideout
