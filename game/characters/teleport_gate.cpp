/*
 * Moves an entering character to the linked gate and lists it at both ends. The lists act as
 * locks: a listed character is ignored on entry until its exit event clears it, which stops two
 * linked gates from passing it back and forth.
 */
#include "game/characters/teleport_gate.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "game/characters/character.h"

namespace hideout {

bool TeleportGate::Contains(const Character* character) const {
    for (const auto& c : enteredCharacters)
        if (c.Get() == character) return true;
    return false;
}

void TeleportGate::Remove(const Character* character) {
    // Empty handles are dropped as well, so characters that no longer exist do not pile up in the
    // list.
    std::erase_if(enteredCharacters, [&](const Ref<Character>& c) { return c.Get() == character || !c; });
}

void TeleportGate::OnTriggerEnter(Collider* other) {
    TeleportGate* out = output.Get();
    if (!out) return;
    Character* character = CharacterOfCollider(other);
    if (!character || Contains(character)) return;
    enteredCharacters.emplace_back(character);
    if (Trace::Enabled())
        Trace::Emit("teleport", {{"gate", GetGameObject()->name}, {"character", character->GetGameObject()->name}});
    character->Teleport(out->GetTransform().Position());
    // Without this entry, arriving inside the other gate would count as walking in, and a gate
    // linked back would return the character at once.
    if (!out->Contains(character)) out->enteredCharacters.emplace_back(character);
}

void TeleportGate::OnTriggerExit(Collider* other) {
    if (!output) return;
    Character* character = CharacterOfCollider(other);
    if (character && Contains(character)) Remove(character);
}

}  // namespace hideout
