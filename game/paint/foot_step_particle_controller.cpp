/*
 * Runs one footprint trail from Show until Hide. Show resets the clock, colour and start position
 * and enables the component. Update then emits a print whenever the character has moved far
 * enough, adds a splash early in the trail, and calls Hide at the end. Either particle system may
 * be missing.
 */
#include "game/paint/foot_step_particle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace hideout {

namespace {

// Snaps to the nearest of 256 levels: 0.5 becomes 128/255, about 0.502. Values outside 0 to 1 are
// clamped first.
float To8Bit(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

void ShowSystem(ParticleSystem* p) {
    if (!p) return;
    p->GetGameObject()->SetActive(true);
    p->Play();
}

void HideSystem(ParticleSystem* p) {
    if (!p) return;
    p->Stop(true);
    p->GetGameObject()->SetActive(false);
}

}  // namespace

Color FootStepParticleController::PrintColor(Color c, float time, float stickDuration) {
    const float t = stickDuration > 0.0f ? std::min(1.0f, time / stickDuration) : 1.0f;
    return Color(To8Bit(c.r), To8Bit(c.g), To8Bit(c.b), To8Bit(1.0f - t * t * t));
}

void FootStepParticleController::Show(Color c, float stick, float fade) {
    SetEnabled(true);
    canSpawn = true;
    // Distance counts from here, so the first print appears one threshold away, not at the
    // starting point.
    previousPosition = GetTransform().Position();
    color = c;
    stickDuration = stick;
    fadeDuration = fade;
    time = 0.0f;
    totalDuration = stickDuration + fadeDuration + 0.25f;
    ShowSystem(particleSystemFootStep.Get());
    ShowSystem(particleSystemFootSplat.Get());
}

void FootStepParticleController::Hide() {
    SetEnabled(false);
    HideSystem(particleSystemFootStep.Get());
    HideSystem(particleSystemFootSplat.Get());
}

void FootStepParticleController::EmitAt(ParticleSystem& system, const vec3& worldPosition, const vec3* rotation,
                                        Color start) {
    EmitParams params;
    // Local systems take positions in their own space; the trail lies in the world either way.
    params.position = system.simulationSpace == ParticleSimulationSpace::World
                          ? worldPosition
                          : system.GetTransform().InverseTransformPoint(worldPosition);
    if (rotation) {
        params.rotation = *rotation;
        params.startLifetime = fadeDuration;
    }
    params.startColor = start;
    system.Emit(params, 1);
}

void FootStepParticleController::Update() {
    const bool onLand = CheckOnGround && CheckOnGround();
    const vec3 position = GetTransform().Position();
    // At most one print per frame, however far the character moved in it.
    if (canSpawn && onLand && glm::distance(previousPosition, position) > spawnFootStepDistanceThreshold) {
        const float t = stickDuration > 0.0f ? std::min(1.0f, time / stickDuration) : 1.0f;
        previousPosition = position;
        const Color start = PrintColor(color, time, stickDuration);
        if (ParticleSystem* steps = particleSystemFootStep.Get()) {
            // The heading is turned the other way round: a yaw of 30 gives 330.
            const vec3 rotation(90.0f, 0.0f, 360.0f - GetTransform().EulerAngles().y);
            EmitAt(*steps, position, &rotation, start);
        }
        // Splashes stop halfway through the stick time, after 2 s of 4.
        if (t < 0.5f)
            if (ParticleSystem* splat = particleSystemFootSplat.Get()) {
                // The splash keeps the system's own place and settings; only the colour is the print's.
                EmitParams params;
                params.startColor = start;
                splat->Emit(params, 1);
            }
    }
    // Advanced after emitting, so a print in the first frame has full alpha.
    time += GetWorld().time.deltaTime;
    // An unset CheckOnGround counts as off land and ends the trail on the first Update.
    if (time > totalDuration || !onLand) Hide();
}

}  // namespace hideout
