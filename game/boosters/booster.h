#pragma once
// Booster: what the three boosters (Invisibility, SpeedBooster, IgnoreWall) share. Each is a
// scene singleton that puts its effect on a character for its duration and undoes it at the end,
// or at once when stopped (a level clear). Every run writes one "start" and one "end" line to the
// trace (BoosterRuns).
#include "game/boosters/booster_source.h"
#include "game/common/booster_kind.h"

namespace hideout {

class Character;

class Booster {
public:
    virtual ~Booster() = default;

    virtual BoosterKind Kind() const = 0;
    const char* Name() const { return BoosterKindName(Kind()); }
    // Whether the booster acts on `character` at all (invisibility only on a hider).
    virtual bool AppliesTo(const Character& character) const;
    // Puts the effect on `character` for the booster's duration; nothing when it does not apply.
    virtual void ApplyTo(Character& character, BoosterSource source = BoosterSource::Reward) = 0;
    // Ends every running effect at once as its natural end would: what it changed is put back
    // and each writes its end line.
    virtual void Stop() = 0;
    // Effects in progress.
    virtual int RunningCount() const = 0;

    // The game's booster of `kind` (made on first use); nullptr only when no world runs.
    static Booster* Of(BoosterKind kind);
};

}  // namespace hideout
