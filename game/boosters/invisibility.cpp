/*
 * Makes a hider uncatchable for a set time by swapping its body material and clearing its catch
 * flag. The sequence does this at once, leaves the way back with runs_, and then waits. Either the
 * end of the wait or Stop triggers that undo.
 */
#include "game/boosters/invisibility.h"

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "game/boosters/booster_material.h"
#include "game/characters/hider.h"

namespace hideout {

void Invisibility::Awake() {
    SceneSingleton<Invisibility>::Awake();
    if (isDuplicateInstance) return;
    if (!material) material = MakeBoosterMaterial(Color(0.75f, 0.9f, 1.0f, 0.35f));
}

bool Invisibility::AppliesTo(const Character& character) const { return dynamic_cast<const Hider*>(&character); }

void Invisibility::ApplyTo(Character& character, BoosterSource source) {
    if (auto* hider = dynamic_cast<Hider*>(&character))
        StartSequence(MakeHiderInvisibleForSeconds(hider, duration, source));
}

Sequence Invisibility::MakeHiderInvisibleForSeconds(Hider* target, float seconds, BoosterSource source) {
    if (!target) co_return;
    Ref<Hider> hider(target);
    Ref<SkinnedMeshRenderer> renderer(target->BodyRenderer());
    std::shared_ptr<Material> previous;
    if (SkinnedMeshRenderer* r = renderer.Get(); r && !r->sharedMaterials.empty() && material) {
        // Stays null when nothing was swapped, and the undo then leaves the materials alone.
        previous = r->sharedMaterials[0];
        r->sharedMaterials[0] = material;
    }
    target->canBeCaught = false;
    // Captures Refs, not raw pointers, because the hider or its renderer may be destroyed before
    // the run ends.
    const BoosterRuns::Id run = runs_.Start(Kind(), target, source, [hider, renderer, previous] {
        if (SkinnedMeshRenderer* r = renderer.Get(); r && !r->sharedMaterials.empty() && previous)
            r->sharedMaterials[0] = previous;
        if (Hider* h = hider.Get()) h->canBeCaught = true;
    });
    co_await Wait(seconds);
    runs_.End(run);
}

void Invisibility::Stop() {
    // A stopped sequence never reaches its own End call, so EndAll has to do the undo.
    StopAllSequences();
    runs_.EndAll();
}

}  // namespace hideout
