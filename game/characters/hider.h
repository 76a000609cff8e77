#pragma once
// Hider: one of the six figures that hide. Keeps its state (idle, moving, caught, winning) and
// plays the matching animation, frees caught hiders that come within reach, probes the ground to
// tell land from water, switches its layers by who controls it, and reports catches and
// releases. Controllers move it; the seeker decides when it is caught.
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "game/characters/character.h"

namespace hideout {

class Animator;
class CageEffect;
class CharacterPoser;
class Collider;
class GameObject;
class MovingEffect;
class ParticleSystem;
class Seeker;
class SkinnedMeshRenderer;
class Transform;
class Hider;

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
    Ref<Animator> animator;
    Ref<Collider> mainCollider;  // the trigger collider on a child object
    std::vector<Ref<SkinnedMeshRenderer>> bodyRenderers;
    OneListener<Hider*> OnGetCaught;
    OneListener<Hider*, Hider*> OnGetReleased;  // freeing hider, freed hider
    OneListener<> OnStartGame;
    OneListener<> OnStopGame;
    int layerInvisible = 0;
    int layerDefault = 0;
    bool isOnLand = false;
    LayerMask layerMaskGround = 0;  // "Floor", "Water", "Wall"
    int fixedUpdateFrameCount = 0;
    int waterLayer = 0;
    State state = State::Idle;
    Ref<Seeker> seeker;
    std::vector<Ref<GameObject>> seekerInvisibleObjects;
    Transform* cachedTransform = nullptr;
    // Poses the "caught" slump while the graph plays idle (optional).
    Ref<CharacterPoser> poser;

    void SetLayerAsPlayer();
    void SetLayerAsAI();
    virtual void StartGame();
    virtual void StopGame();
    void ToIdleState();
    void ToMoveState();
    void ToWinState();
    virtual void GetCaught();
    virtual void GetReleased(Hider* subject);
    void SetOnLand(bool flag);
    void SetVisibleToSeeker(bool flag);
    void SetAnimationSpeed(float speed);
    void CheckRescueHiders();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void PlayFromStart(const char* stateName);
    void SetLayers(const char* own, const char* trigger);
};

}  // namespace hideout
