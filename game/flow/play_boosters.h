#pragma once
// PlayBoosters: the boosters granted for the coming level play (a booster replay after the lose
// screen, the start screen's offer). The play takes each one at its countdown's end and puts it
// on the character the user steers; a level clear stops every booster in effect.
#include <array>

#include <nlohmann/json.hpp>

#include "game/common/booster_kind.h"

namespace hideout {

class Character;

class PlayBoosters {
public:
    void Grant(BoosterKind kind) { Set(kind, true); }
    void Set(BoosterKind kind, bool granted) { granted_[Index(kind)] = granted; }
    bool IsGranted(BoosterKind kind) const { return granted_[Index(kind)]; }
    bool Any() const {
        for (bool g : granted_)
            if (g) return true;
        return false;
    }
    // The granted kinds by name, in kind order, as the "play_started" trace line lists them.
    nlohmann::ordered_json Names() const;
    // When `kind` is granted: takes the grant back and puts the booster on `character` (none:
    // the grant is used up all the same).
    void Use(BoosterKind kind, Character* character);
    // Stops every booster in effect, as a level clear does.
    static void StopAll();

private:
    static size_t Index(BoosterKind kind) { return size_t(kind); }
    std::array<bool, std::size(kBoosterKinds)> granted_{};
};

}  // namespace hideout
