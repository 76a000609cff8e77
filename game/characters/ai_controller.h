#pragma once
// AIController: what the two computer controllers share: the navigation agent and its set-up,
// the walk to a random hiding point, the arrival test, stopping the agent, turning the character
// towards where it walks, and following the character's start and stop.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Character;
class NavMeshAgent;
class Transform;

class AIController : public Component {
public:
    Ref<NavMeshAgent> navAgent;
    int hidePositionIndex = -1;  // the hiding point walked to last
    bool isPlaying = false;

    virtual void OnStartGame() = 0;
    virtual void OnStopGame() = 0;
    // The character it drives.
    virtual Character* Driven() const = 0;

    void OnDestroy() override;

protected:
    // Agent set-up: the controller turns the character itself, agents pass close by each other,
    // and they walk a fifth faster than the agent's default. Follows the character's start and stop.
    void Attach(Character* character, NavMeshAgent* agent);
    // A random hiding point of the level other than the last one, moved by a random offset within
    // a unit; false (reported once, as `who` and what happens meanwhile) when the level has none.
    bool NextHidingPoint(vec3& point, const char* noPointsMessage);
    // Whether the agent has arrived: no path pending, within its stopping distance plus `slack`,
    // and no path left or hardly moving.
    bool Arrived(float slack) const;
    // Stops the agent where it is.
    void StopAgent();

private:
    bool loggedNoPoints_ = false;
};

// Turns `t` towards the horizontal heading of `velocity` by spherical interpolation at
// `rate` x dt (clamped to 1); a zero velocity leaves it.
void FaceVelocity(Transform& t, const vec3& velocity, float rate, float dt);

}  // namespace hideout
