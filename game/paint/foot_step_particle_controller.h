#pragma once
// FootStepParticleController: the trail of coloured footprints a hider leaves after walking
// through a paint puddle. Prints are single particles emitted every 0.8 units walked on land;
// they start at full strength, fade out over the puddle's stick time, and the trail ends (its
// prints removed) once it has run its course or the hider reaches water. Enabled only while a
// trail runs. Sits on the hider's root object; the character builder tells it, through
// CheckOnGround, whether the hider stands on land.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class ParticleSystem;

class FootStepParticleController : public Component {
public:
    std::function<bool()> CheckOnGround;                        // whether the hider stands on land (unset: no)
    static inline float spawnFootStepDistanceThreshold = 0.8f;  // [units] between prints
    Ref<ParticleSystem> particleSystemFootStep;
    Ref<ParticleSystem> particleSystemFootSplat;
    vec3 previousPosition{0.0f};
    float stickDuration = 0.0f;
    float fadeDuration = 0.0f;
    Color color{1.0f};
    float time = 0.0f;           // [s] since leaving the puddle
    float totalDuration = 0.0f;  // stick + fade + 0.25
    bool canSpawn = false;

    // Starts a trail in `color` from the current position.
    void Show(Color color, float stickDuration, float fadeDuration);
    // Pauses printing (standing in paint); the trail's clock keeps running.
    void StopSpawning() { canSpawn = false; }
    // Ends the trail and removes its prints.
    void Hide();

    // Start colour of a print made `time` seconds into the trail: full strength fading as
    // 1 - t^3 over the stick time, in 8-bit steps.
    static Color PrintColor(Color color, float time, float stickDuration);

    void Update() override;

private:
    void EmitAt(ParticleSystem& system, const vec3& worldPosition, const vec3* rotation, Color start);
};

}  // namespace hideout
