#pragma once
// BoosterRuns: the boosters of one kind in effect right now. Each start is remembered with what
// undoes it, so a natural end and a level clear's stop both put back what the booster changed
// and write its "end" trace line, and whichever comes first is the only one that does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/boosters/booster_source.h"
#include "game/common/booster_kind.h"

namespace hideout {

class Character;

class BoosterRuns {
public:
    using Id = uint64_t;

    // Writes the "start" line for `target` and keeps `undo` for the end. The target's name is
    // taken now: at a level clear the characters are gone before their boosters are stopped.
    Id Start(BoosterKind kind, const Character* target, BoosterSource source, std::function<void()> undo);
    // Ends one run: undoes it and writes its "end" line. A run that already ended does nothing.
    void End(Id id);
    // Ends every run, the latest first, so stacked runs put back what each found in turn.
    void EndAll();

    bool Running(Id id) const;
    int Count() const { return int(runs_.size()); }

private:
    struct Run {
        Id id = 0;
        BoosterKind kind = BoosterKind::Invisible;
        std::string target;
        BoosterSource source = BoosterSource::Reward;
        std::function<void()> undo;
    };
    static void Finish(Run& run);

    std::vector<Run> runs_;
    Id next_ = 1;
};

}  // namespace hideout
