/*
 * Runs a small state machine whose current state is kept on the seeker, while the timers and the
 * heard position are kept here. Walking ends in looking around, and looking around ends in a walk
 * to the next hiding point. A heard hider interrupts either one: the seeker turns for a moment,
 * then walks to the noise. Update first advances the state, then tries catches, then listens.
 */
#include "game/characters/seeker_ai_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/characters/seeker.h"

namespace hideout {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

void SeekerAIController::SetUp(Seeker* seekerToDrive, NavMeshAgent* agent) {
    seeker = seekerToDrive;
    Attach(seekerToDrive, agent);
}

Character* SeekerAIController::Driven() const { return seeker.Get(); }

void SeekerAIController::OnStartGame() {
    // A flag left over from the last play would make the seeker deaf on its first walk.
    isSeekingHearTarget = false;
    isPlaying = true;
    Seek();
}

void SeekerAIController::OnStopGame() {
    isPlaying = false;
    StopAgent();
}

void SeekerAIController::Seek() {
    vec3 position;
    if (NextHidingPoint(position, "SeekerAIController: no hiding points in the level; the seeker stays where it is"))
        Seek(position);
}

void SeekerAIController::Seek(const vec3& position) {
    if (Seeker* s = seeker.Get()) s->ToSeekState();
    if (NavMeshAgent* a = navAgent.Get()) {
        a->SetDestination(position);
        // Looking and hearing stop the agent, so a new destination alone would not get it moving
        // again.
        a->isStopped = false;
    }
}

void SeekerAIController::ToLookState() {
    if (Seeker* s = seeker.Get()) s->ToLookState();
    StopAgent();
    Random& random = GetWorld().random;
    lookTime = random.Range(0.5f, 0.75f);
    // At 120 degrees a second for 0.5 to 0.75 s, the seeker sweeps 60 to 90 degrees, to a side
    // picked by an even draw.
    lookRotateSpeed = random.Value() < 0.5f ? -120.0f : 120.0f;
}

// Callers set hearPosition first, since the turn is worked out from it once, here.
void SeekerAIController::ToHearState() {
    Seeker* s = seeker.Get();
    if (!s) return;
    s->ToHearState();
    StopAgent();
    const vec3 d = hearPosition - s->GetTransform().Position();
    // Both angles are mirrored before they are compared: a noise straight along +x gives atan2(-1,
    // 0) = -90, wrapped to 270, and a yaw of 0 gives 360.
    float a = std::atan2(-d.x, d.z) * kRadToDeg;
    if (a < 0.0f) a += 360.0f;
    float e = 360.0f - s->GetTransform().EulerAngles().y;
    if (e < 0.0f) e += 360.0f;
    const float delta = DeltaAngle(a, e);
    hearTime = GetWorld().random.Range(0.7f, 1.0f);
    // Spreads the whole turn over the listening time: 90 degrees in 0.9 s is 100 degrees a second.
    hearRotateSpeed = delta / hearTime;
}

void SeekerAIController::Update() {
    if (!isPlaying) return;
    Seeker* s = seeker.Get();
    if (!s) return;
    // This copy is what the listening check further down uses, so a state entered during this
    // frame does not count there until the next one.
    const Seeker::State state = s->state;
    const float dt = GetWorld().time.deltaTime;
    Transform& t = s->GetTransform();

    if (state == Seeker::State::Seek) {
        if (IsNavAgentReachDestination()) {
            ToLookState();
        } else if (NavMeshAgent* a = navAgent.Get()) {
            FaceVelocity(t, a->velocity, 25.0f, dt);
        }
    } else if (state == Seeker::State::Hear) {
        hearTime -= dt;
        // Keeps the walk's goal fresh while the target is still audible; the turning speed stays
        // as first computed.
        if (Hider* target = hearTarget.Get(); target && s->CanHear(target))
            hearPosition = target->GetTransform().Position();
        t.Rotate(vec3(0.0f, dt * hearRotateSpeed, 0.0f));
        if (hearTime < 0.0f) {
            // While set, the walk to the noise ignores other sounds. Listening resumes once the
            // seeker looks around on arrival.
            isSeekingHearTarget = true;
            const vec2 offset = GetWorld().random.InsideUnitCircle();
            // The offset lies in the world's x-y plane: sideways and up or down.
            Seek(hearPosition + vec3(offset.x, offset.y, 0.0f));
        }
    } else if (state == Seeker::State::Look) {
        lookTime -= dt;
        t.Rotate(vec3(0.0f, dt * lookRotateSpeed, 0.0f));
        if (lookTime < 0.0f) {
            isSeekingHearTarget = false;
            Seek();
        }
    }

    const HiderList* hiders = s->Hiders();
    ForEachHider(hiders, [&](Hider* h) {
        if (s->CanCatch(h)) h->GetCaught();
    });

    if (state == Seeker::State::Hear || (state == Seeker::State::Seek && isSeekingHearTarget)) return;
    if (!hiders) return;
    // The first audible hider in roster order wins, not the nearest. Stopping there keeps a second
    // one from replacing the target and redrawing the listening time.
    for (size_t i = 0; i < hiders->size(); ++i) {
        Hider* h = (*hiders)[i].Get();
        if (h && s->CanHear(h)) {
            hearTarget = h;
            hearPosition = h->GetTransform().Position();
            ToHearState();
            break;
        }
    }
}

}  // namespace hideout
