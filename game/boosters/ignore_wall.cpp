#include "game/boosters/ignore_wall.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/boosters/booster_material.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"

namespace hideout {

namespace {

SkinnedMeshRenderer* BodyOf(Character* c) {
    if (auto* h = dynamic_cast<Hider*>(c)) return h->bodyRenderers.empty() ? nullptr : h->bodyRenderers[0].Get();
    if (auto* s = dynamic_cast<Seeker*>(c)) return s->bodyRenderer.Get();
    return nullptr;
}

Collider* TriggerOf(Character* c) {
    if (auto* h = dynamic_cast<Hider*>(c)) return h->mainCollider.Get();
    if (auto* s = dynamic_cast<Seeker*>(c)) return s->mainCollider.Get();
    return nullptr;
}

}  // namespace

void IgnoreWall::Awake() {
    SceneSingleton<IgnoreWall>::Awake();
    if (isDuplicateIntance) return;
    if (!material) material = MakeBoosterMaterial(Color(0.45f, 1.0f, 0.55f, 0.45f));
}

void IgnoreWall::ApplyToTarget(Hider* hider, BoosterSource source) {
    if (hider) StartSequence(MakeHiderInvisibleForSeconds(hider, duration, source));
}

void IgnoreWall::ApplyToTarget(Seeker* seeker, BoosterSource source) {
    if (seeker) StartSequence(MakeHiderInvisibleForSeconds(seeker, duration, source));
}

void IgnoreWall::SwitchBackOn(const Run& run) {
    Physics& physics = Physics::Get(GetWorld());
    const Layers& layers = GetWorld().layers;
    physics.IgnoreLayerCollision(run.ownLayer, layers.NameToLayer("Wall"), false);
    physics.IgnoreLayerCollision(run.triggerLayer, layers.NameToLayer("Door"), false);
}

Sequence IgnoreWall::MakeHiderInvisibleForSeconds(Character* target, float seconds, BoosterSource source) {
    if (!target) co_return;
    Ref<Character> character(target);
    Ref<SkinnedMeshRenderer> renderer(BodyOf(target));
    std::shared_ptr<Material> previous;
    if (SkinnedMeshRenderer* r = renderer.Get(); r && !r->sharedMaterials.empty() && material) {
        previous = r->sharedMaterials[0];
        r->sharedMaterials[0] = material;
    }
    Run run;
    run.id = nextRun_++;
    run.ownLayer = target->GetGameObject()->Layer();
    Collider* trigger = TriggerOf(target);
    run.triggerLayer = trigger ? trigger->GetGameObject()->Layer() : run.ownLayer;
    Physics& physics = Physics::Get(GetWorld());
    const Layers& layers = GetWorld().layers;
    physics.IgnoreLayerCollision(run.ownLayer, layers.NameToLayer("Wall"), true);
    physics.IgnoreLayerCollision(run.triggerLayer, layers.NameToLayer("Door"), true);
    runs_.push_back(run);
    TraceBooster("ignore_wall", target, source, "start");

    co_await Wait(seconds);

    // The layers are read again: the character may have changed hands meanwhile.
    if (Character* c = character.Get()) {
        run.ownLayer = c->GetGameObject()->Layer();
        if (Collider* t = TriggerOf(c)) run.triggerLayer = t->GetGameObject()->Layer();
    }
    SwitchBackOn(run);
    std::erase_if(runs_, [&](const Run& r) { return r.id == run.id; });
    if (SkinnedMeshRenderer* r = renderer.Get(); r && previous && !r->sharedMaterials.empty())
        r->sharedMaterials[0] = previous;
    TraceBooster("ignore_wall", character.Get(), source, "end");
}

void IgnoreWall::Stop() {
    StopAllSequences();
    for (const Run& run : runs_) SwitchBackOn(run);
    runs_.clear();
}

}  // namespace hideout
