#pragma once
// Character: what hiders and the seeker share: who steers it, whether its level play runs (and
// the listeners of its start and stop), the roster it plays in, the layers it sits on by who
// steers it, the ground probe that tells land from water, its animation speed, the rigid body
// pickups recognise it by, and teleporting.
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/roster.h"
#include "game/util/one_listener.h"

namespace hideout {

class Animator;
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class SpeedBoostEffect;
class Transform;

class Character : public Component {
public:
    bool isPlayer = false;   // the one character the user steers
    bool isPlaying = false;  // between StartGame and StopGame
    Ref<Rigidbody> rigidbody;
    Ref<Animator> animator;
    Ref<Collider> mainCollider;  // the trigger collider on a child object
    Ref<Roster> roster;          // the level play's roster, taken at StartGame
    OneListener<vec3> OnTeleport;
    OneListener<> OnStartGame;
    OneListener<> OnStopGame;
    bool isOnLand = false;
    LayerMask layerMaskGround = 0;  // "Floor", "Water", "Wall"
    int fixedUpdateFrameCount = 0;
    int waterLayer = 0;
    Transform* cachedTransform = nullptr;  // its own transform, set on creation

    // Starts the character's level play: takes the roster, then raises OnStartGame.
    virtual void StartGame();
    // Ends it: raises OnStopGame.
    virtual void StopGame();
    // "Player"/"PlayerTrigger" for the steered character, "AI"/"AITrigger" for the others, on the
    // root object and on the trigger collider's object.
    void SetLayerAsPlayer();
    void SetLayerAsAI();
    // What the ground probe found under the character; a change of ground is reported here.
    virtual void SetOnLand(bool flag) { isOnLand = flag; }
    void SetAnimationSpeed(float speed);
    // Puts the character at `position` (world space), then raises OnTeleport.
    void Teleport(const vec3& position);
    // Has `controller`'s OnStartGame and OnStopGame follow this character's start and stop, and
    // takes them off again.
    template <class C>
    void AddPlayListeners(C* controller) {
        OnStartGame.Add(Callback<>::Member(controller, &C::OnStartGame));
        OnStopGame.Add(Callback<>::Member(controller, &C::OnStopGame));
    }
    template <class C>
    void RemovePlayListeners(C* controller) {
        OnStartGame.Remove(Callback<>::Member(controller, &C::OnStartGame));
        OnStopGame.Remove(Callback<>::Member(controller, &C::OnStopGame));
    }

    // The roster's hiders (this one too, for a hider); nullptr before StartGame or once the
    // roster is gone.
    const HiderList* Hiders() const {
        const Roster* r = roster.Get();
        return r ? &r->hiders : nullptr;
    }
    // The body part that shows a booster's material, or nullptr.
    virtual SkinnedMeshRenderer* BodyRenderer() const = 0;
    // The trails shown while a speed boost lasts, or nullptr.
    virtual SpeedBoostEffect* SpeedTrails() const = 0;

    void Awake() override;
    // Every fourth physics step: a ray down from a unit above the feet; "Water" under the
    // character means water, "Floor" or "Wall" land, nothing keeps what it was.
    void FixedUpdate() override;

protected:
    // Runs in StartGame once the roster is taken, before the listeners hear of the start.
    virtual void PrepareForPlay() {}

private:
    void SetLayers(const char* own, const char* trigger);
};

// The Character whose rigid body carries `collider`, or nullptr.
Character* CharacterOfCollider(const Collider* collider);

}  // namespace hideout
