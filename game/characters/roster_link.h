#pragma once
// Where the characters find the level play's roster (CharacterManager's hiders and seeker) when
// they start. Kept in one place so the characters do not depend on the roster's other parts.
#include "game/characters/hider.h"

namespace hideout {

class Seeker;

struct RosterView {
    const HiderList* hiders = nullptr;
    Seeker* seeker = nullptr;
};

// The current roster; empty when there is none.
RosterView CurrentRoster();

}  // namespace hideout
