#include "game/boosters/ignore_wall.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/boosters/booster_material.h"
#include "game/characters/character.h"

namespace hideout {

void IgnoreWall::Awake() {
    SceneSingleton<IgnoreWall>::Awake();
    if (isDuplicateInstance) return;
    if (!material) material = MakeBoosterMaterial(Color(0.45f, 1.0f, 0.55f, 0.45f));
}

void IgnoreWall::ApplyTo(Character& character, BoosterSource source) {
    StartSequence(MakeHiderInvisibleForSeconds(&character, duration, source));
}

void IgnoreWall::SwitchCollisions(int ownLayer, int triggerLayer, bool ignore) {
    Physics& physics = Physics::Get(GetWorld());
    const Layers& layers = GetWorld().layers;
    physics.IgnoreLayerCollision(ownLayer, layers.NameToLayer("Wall"), ignore);
    physics.IgnoreLayerCollision(triggerLayer, layers.NameToLayer("Door"), ignore);
}

Sequence IgnoreWall::MakeHiderInvisibleForSeconds(Character* target, float seconds, BoosterSource source) {
    if (!target) co_return;
    Ref<Character> character(target);
    Ref<SkinnedMeshRenderer> renderer(target->BodyRenderer());
    std::shared_ptr<Material> previous;
    if (SkinnedMeshRenderer* r = renderer.Get(); r && !r->sharedMaterials.empty() && material) {
        previous = r->sharedMaterials[0];
        r->sharedMaterials[0] = material;
    }
    const int ownLayer = target->GetGameObject()->Layer();
    Collider* trigger = target->mainCollider.Get();
    const int triggerLayer = trigger ? trigger->GetGameObject()->Layer() : ownLayer;
    SwitchCollisions(ownLayer, triggerLayer, true);
    // The undo lives in runs_, so it never outlives this component.
    const BoosterRuns::Id run =
        runs_.Start(Kind(), target, source, [this, character, renderer, previous, ownLayer, triggerLayer] {
            // The pairs switched off are switched back on, and so are those of the layers the
            // character has now: it may have changed hands meanwhile. At a level clear it is
            // already gone and only the first are left.
            SwitchCollisions(ownLayer, triggerLayer, false);
            if (Character* c = character.Get()) {
                const int own = c->GetGameObject()->Layer();
                const Collider* t = c->mainCollider.Get();
                const int trig = t ? t->GetGameObject()->Layer() : triggerLayer;
                if (own != ownLayer || trig != triggerLayer) SwitchCollisions(own, trig, false);
            }
            if (SkinnedMeshRenderer* r = renderer.Get(); r && previous && !r->sharedMaterials.empty())
                r->sharedMaterials[0] = previous;
        });

    co_await Wait(seconds);
    runs_.End(run);
}

void IgnoreWall::Stop() {
    StopAllSequences();
    runs_.EndAll();
}

}  // namespace hideout
