/*
 * Copies the address of the manager's own hider list and its seeker into a view that owns neither.
 */
#include "game/characters/roster_link.h"

#include "game/characters/seeker.h"
#include "game/flow/character_manager.h"

namespace hideout {

RosterView CurrentRoster() {
    RosterView view;
    if (CharacterManager* roster = CharacterManager::Instance()) {
        view.hiders = &roster->hiders;
        view.seeker = roster->seeker.Get();
    }
    return view;
}

}  // namespace hideout
