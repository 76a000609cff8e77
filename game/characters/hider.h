#pragma once
// Hider: one of the six figures that hide. Keeps its state (idle, moving, caught, winning) and
// plays the matching animation, frees caught hiders that come within reach, shows its cage and
// reports catches and releases. Controllers move it; the seeker decides when it is caught.
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "game/characters/character.h"

namespace hideout {

class CageEffect;
class CharacterPoser;
class GameObject;
class MovingEffect;
class ParticleSystem;
class Seeker;

class Hider : public Character {
public:
    enum class State { Idle = 0, Move = 1, Caught = 2, Win = 3 };

    std::string id;               // skin id, "hider_A" ...
    float rescueDistance = 0.3f;  // [units] caught hiders nearer than this are freed
    bool canRescueOthers = true;
    bool canBeRescued = true;
    bool canBeCaught = true;  // cleared by the invisibility booster
    Ref<CageEffect> cageEffect;
    Ref<MovingEffect> movingEffect;
    Ref<ParticleSystem> particleRewardRescue;
    std::vector<Ref<SkinnedMeshRenderer>> bodyRenderers;
    OneListener<Hider*> OnGetCaught;
    OneListener<Hider*, Hider*> OnGetReleased;  // freeing hider, freed hider
    int layerInvisible = 0;
    int layerDefault = 0;
    State state = State::Idle;
    Ref<Seeker> seeker;  // the roster's seeker, taken at StartGame
    std::vector<Ref<GameObject>> seekerInvisibleObjects;
    // Poses the "caught" slump while the graph plays idle (optional).
    Ref<CharacterPoser> poser;

    void ToIdleState();
    void ToMoveState();
    void ToWinState();
    virtual void GetCaught();
    virtual void GetReleased(Hider* subject);
    // Also restarts the walk, in the way of the new ground.
    void SetOnLand(bool flag) override;
    void SetVisibleToSeeker(bool flag);
    void CheckRescueHiders();
    SkinnedMeshRenderer* BodyRenderer() const override;
    SpeedBoostEffect* SpeedTrails() const override;

    void Awake() override;
    void Update() override;

protected:
    void PrepareForPlay() override;

private:
    void PlayFromStart(const char* stateName);
};

}  // namespace hideout
