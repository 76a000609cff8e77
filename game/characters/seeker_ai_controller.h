#pragma once
// SeekerAIController: drives the seeker when the user hides. Walks between hiding points, looks
// around at each, turns towards moving hiders it hears and walks to where it heard them, and
// catches every hider the seeker's catch test allows, every frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/characters/hider.h"

namespace hideout {

class NavMeshAgent;
class Seeker;
class Transform;

class SeekerAIController : public Component {
public:
    Ref<Seeker> seeker;
    Ref<NavMeshAgent> navAgent;
    float lookTime = 0.0f;         // [s] of looking around left
    float lookRotateSpeed = 0.0f;  // [degrees/s] -120 or +120
    float hearTime = 0.0f;         // [s] of listening left
    float hearRotateSpeed = 0.0f;  // [degrees/s]
    vec3 hearPosition{0.0f};
    bool isSeekingHearTarget = false;
    Ref<Hider> hearTarget;
    Transform* seekTarget = nullptr;  // unused
    int hidePositionIndex = -1;
    bool isPlaying = false;

    void SetUp(Seeker* seekerToDrive, NavMeshAgent* agent);
    void OnStartGame();
    void OnStopGame();
    void Seek();
    void Seek(const vec3& position);
    void ToLookState();
    void ToHearState();
    bool IsNavAgentReachDestination() const;

    void Update() override;
    void OnDestroy() override;

private:
    bool loggedNoPoints_ = false;  // a level without hiding points is reported once
};

// Turns `t` towards the horizontal heading of `velocity` by spherical interpolation at
// `rate` x dt (clamped to 1); a zero velocity leaves it. Shared by the computer controllers.
void FaceVelocity(Transform& t, const vec3& velocity, float rate, float dt);

}  // namespace hideout
