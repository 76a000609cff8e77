/*
 * Turns trigger contacts into calls on a footprint controller: entering stops its spawning,
 * leaving hands it the puddle's colour and durations. Start also writes that colour to the
 * renderer, so a later change to it reaches new trails by itself but shows on the puddle only
 * after another UpdateMaterialProperty.
 */
#include "game/paint/paint_puddle.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/paint/foot_step_particle_controller.h"

namespace hideout {

namespace {

// Gives null for a missing collider, a collider without a body or a body without the controller,
// so callers need one test.
FootStepParticleController* OnBody(Collider* other) {
    if (!other) return nullptr;
    Rigidbody* body = other->AttachedRigidbody();
    return body ? body->GetGameObject()->GetComponent<FootStepParticleController>() : nullptr;
}

}  // namespace

void PaintPuddle::UpdateMaterialProperty() {
    Renderer* r = renderer.Get();
    if (!r) {
        Log::Warning(Str("PaintPuddle '", GetGameObject()->name, "' has no renderer; its colour is not shown"));
        return;
    }
    static const int colorId = Shader::PropertyToID("_Color");
    MaterialPropertyBlock block;
    // Reading the current block first keeps the other overrides already set on this renderer.
    r->GetPropertyBlock(block);
    block.SetColor(colorId, color);
    r->SetPropertyBlock(block);
}

void PaintPuddle::Start() { UpdateMaterialProperty(); }

void PaintPuddle::OnTriggerEnter(Collider* other) {
    if (FootStepParticleController* steps = OnBody(other)) steps->StopSpawning();
}

void PaintPuddle::OnTriggerExit(Collider* other) {
    if (!other) return;
    // A character's trigger sits on a child; its trail controller is on the body's root.
    FootStepParticleController* steps = other->GetGameObject()->GetComponent<FootStepParticleController>();
    if (!steps) steps = OnBody(other);
    if (steps) steps->Show(color, stickDuration, fadeDuration);
}

}  // namespace hideout
