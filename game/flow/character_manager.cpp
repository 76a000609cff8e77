/*
 * Builds the characters of a level from skin templates and keeps them in the roster's hider list
 * and seeker reference. Spawn resolves the profile's skin ids to templates, with fallbacks, and
 * instantiates them. The replace methods build the new character first, copy the old one's state
 * onto it, and only then destroy the old one and store the new one in its place, so a failed build
 * leaves the old character standing. Clear goes before another Spawn, since Spawn appends to the
 * hider list.
 */
#include "game/flow/character_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/characters/hider.h"
#include "game/characters/seeker.h"
#include "game/profile/user_data.h"

namespace hideout {

namespace {

// The result points into `list` itself, so it holds only while that vector is not changed.
const Template* FindById(const std::vector<Template>& list, std::string_view id) {
    for (const Template& t : list)
        if (CharacterManager::SkinId(t) == id) return &t;
    return nullptr;
}

// Instantiates the whole template and returns the T on its root object. A root without that
// component is destroyed again, so a bad template leaves no stray object in the world, and the
// caller gets null.
template <class T>
T* Build(World& world, const Template& t) {
    GameObject* root = world.Instantiate(t);
    if (!root) return nullptr;
    T* c = root->GetComponent<T>();
    if (!c) {
        Log::Error(
            Str("CharacterManager: template '", t.name, "' has no ", std::is_same_v<T, Hider> ? "Hider" : "Seeker"));
        world.Destroy(root);
    }
    return c;
}

// The state playing on layer 0. Zero stands for "no animator", and the callers then skip Play.
int CurrentStateHash(Animator* animator) {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).fullPathHash : 0;
}

}  // namespace

CharacterManager::CharacterManager() {
    // The finder captures nothing and asks for the instance at the moment it is called, so it
    // holds no pointer to this object.
    Roster::SetFinder([]() -> Roster* { return Instance(); });
}

std::string CharacterManager::SkinId(const Template& t) {
    auto it = t.data.find("id");
    // An id that is not a string counts as missing: a template named "Cat" with the number 3 as
    // its id has the skin id "Cat".
    return it != t.data.end() && it->is_string() ? it->get<std::string>() : t.name;
}

const Template* CharacterManager::GetSeekerTemplate(std::string_view id) const { return FindById(seekerTemplates, id); }
const Template* CharacterManager::GetHiderTemplate(std::string_view id) const { return FindById(hiderTemplates, id); }

const Template* CharacterManager::HiderTemplateOrDefault(std::string_view id) const {
    if (const Template* t = GetHiderTemplate(id)) return t;
    // Null comes back only when the template list is empty; otherwise the default skin or, failing
    // that, the first template stands in.
    const Template* fallback = GetHiderTemplate(UserData::kDefaultHiderId);
    if (!fallback && !hiderTemplates.empty()) fallback = &hiderTemplates[0];
    Log::Warning(Str("CharacterManager: no hider template has the skin id '", id, "'; using '",
                     fallback ? SkinId(*fallback) : std::string("nothing"), "'"));
    return fallback;
}

const Template* CharacterManager::SeekerTemplateOrDefault(std::string_view id) const {
    if (const Template* t = GetSeekerTemplate(id)) return t;
    const Template* fallback = GetSeekerTemplate(UserData::kDefaultSeekerId);
    if (!fallback && !seekerTemplates.empty()) fallback = &seekerTemplates[0];
    Log::Warning(Str("CharacterManager: no seeker template has the skin id '", id, "'; using '",
                     fallback ? SkinId(*fallback) : std::string("nothing"), "'"));
    return fallback;
}

void CharacterManager::Spawn() {
    // A profile already in memory is kept, so a skin that was chosen but not yet saved still
    // counts.
    if (!UserData::current) UserData::Load(false);
    World& world = GetWorld();
    const UserData& profile = *UserData::current;
    // A hider that fails to build is left out, not stored as an empty entry, so the list can be
    // shorter than kHiderCount but has no gaps after a spawn.
    if (const Template* t = HiderTemplateOrDefault(profile.currentHiderId))
        for (int i = 0; i < kHiderCount; ++i)
            if (Hider* h = Build<Hider>(world, *t)) hiders.push_back(h);
    if (const Template* t = SeekerTemplateOrDefault(profile.currentSeekerId)) seeker = Build<Seeker>(world, *t);
}

void CharacterManager::ReplaceHider(int index, const Template& newTemplate) {
    if (index < 0 || size_t(index) >= hiders.size()) {
        Log::Warning(Str("CharacterManager.ReplaceHider: no hider at index ", index));
        return;
    }
    // The index can be in range while its character has been destroyed, so the reference needs its
    // own test.
    Hider* old = hiders[size_t(index)].Get();
    if (!old) return;
    const vec3 position = old->GetTransform().LocalPosition();
    const quat rotation = old->GetTransform().LocalRotation();
    const int state = CurrentStateHash(old->animator.Get());
    Hider* copy = Build<Hider>(GetWorld(), newTemplate);
    if (!copy) return;
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    if (Animator* a = copy->animator.Get(); a && state) a->Play(state, 0);
    // The copy starts with its template's values; without these lines a swap in mid-play would
    // reset who can be caught or rescued.
    copy->canBeCaught = old->canBeCaught;
    copy->canBeRescued = old->canBeRescued;
    copy->canRescueOthers = old->canRescueOthers;
    copy->SetOnLand(old->isOnLand);
    GetWorld().Destroy(old->GetGameObject());
    hiders[size_t(index)] = copy;
}

void CharacterManager::ReplaceSeeker(const Template& newTemplate) {
    Seeker* old = seeker.Get();
    if (!old) return;
    const vec3 position = old->GetTransform().LocalPosition();
    const quat rotation = old->GetTransform().LocalRotation();
    const int state = CurrentStateHash(old->animator.Get());
    Seeker* copy = Build<Seeker>(GetWorld(), newTemplate);
    if (!copy) return;
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    // The catch distance may have been changed since the old seeker was built, so the template's
    // value must not win.
    copy->catchDistance = old->catchDistance;
    copy->isOnLand = old->isOnLand;
    if (Animator* a = copy->animator.Get(); a && state) a->Play(state, 0);
    GetWorld().Destroy(old->GetGameObject());
    seeker = copy;
}

void CharacterManager::Clear() {
    World& world = GetWorld();
    for (auto& h : hiders)
        if (Hider* hider = h.Get()) world.Destroy(hider->GetGameObject());
    if (Seeker* s = seeker.Get()) world.Destroy(s->GetGameObject());
    // Spawn appends, and the flow treats index 0 as the player's hider in hide mode, so leftover
    // entries would shift the new characters.
    hiders.clear();
}

}  // namespace hideout
