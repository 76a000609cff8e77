#pragma once
// SeekerAIController: drives the seeker when the user hides. Walks between hiding points, looks
// around at each, turns towards moving hiders it hears and walks to where it heard them, and
// catches every hider the seeker's catch test allows, every frame.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/characters/ai_controller.h"
#include "game/characters/hider.h"

namespace hideout {

class Seeker;

class SeekerAIController : public AIController {
public:
    Ref<Seeker> seeker;
    float lookTime = 0.0f;         // [s] of looking around left
    float lookRotateSpeed = 0.0f;  // [degrees/s] -120 or +120
    float hearTime = 0.0f;         // [s] of listening left
    float hearRotateSpeed = 0.0f;  // [degrees/s]
    vec3 hearPosition{0.0f};
    bool isSeekingHearTarget = false;
    Ref<Hider> hearTarget;

    void SetUp(Seeker* seekerToDrive, NavMeshAgent* agent);
    void OnStartGame() override;
    void OnStopGame() override;
    void Seek();
    void Seek(const vec3& position);
    void ToLookState();
    void ToHearState();
    bool IsNavAgentReachDestination() const { return Arrived(0.01f); }
    Character* Driven() const override;

    void Update() override;
};

}  // namespace hideout
