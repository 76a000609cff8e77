#pragma once
// Roster: the characters of the level play as the characters themselves see them: the hiders in
// roster order ([0] is the player's hider in hide mode) and the seeker. The game's roster
// (CharacterManager) is one; a character finds it through Current() when its play starts and
// keeps a handle to it, so the characters depend on no other part of the roster.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class Hider;
class Seeker;

using HiderList = std::vector<Ref<Hider>>;

class Roster : public Component {
public:
    HiderList hiders;
    Ref<Seeker> seeker;
    // The rescue test's list: the hiders that were caught when it was gathered, in roster order,
    // so a free hider looks at those instead of at every hider. The hiders gather it at most once
    // a frame (caughtFrame) and a catch marks it stale (Hider::CheckRescueHiders).
    HiderList caught;
    uint64_t caughtFrame = UINT64_MAX;

    using Finder = Roster* (*)();
    // The game's roster, as the finder its class registered finds (or makes) it; nullptr while no
    // roster class has registered one.
    static Roster* Current() { return finder_ ? finder_() : nullptr; }
    static void SetFinder(Finder finder) { finder_ = finder; }

private:
    static inline Finder finder_ = nullptr;
};

// Calls f(hider) for every live hider of `list` (a null list has none).
template <class F>
void ForEachHider(const HiderList* list, F&& f) {
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i)
        if (Hider* h = (*list)[i].Get()) f(h);
}

}  // namespace hideout
