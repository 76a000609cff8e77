/*
 * Keeps the effects in progress, each with the closure that reverts it. A run leaves the list
 * before its closure is called, so whichever of End and EndAll reaches it first is the only one to
 * finish it.
 */
#include "game/boosters/booster_runs.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "game/characters/character.h"

namespace hideout {

namespace {

std::string NameOf(const Character* target) {
    return target && target->IsAlive() ? target->GetGameObject()->name : std::string();
}

}  // namespace

BoosterRuns::Id BoosterRuns::Start(BoosterKind kind, const Character* target, BoosterSource source,
                                   std::function<void()> undo) {
    Run run;
    run.id = next_++;
    run.kind = kind;
    run.target = NameOf(target);
    run.source = source;
    run.undo = std::move(undo);
    TraceBooster(kind, run.target, source, "start");
    runs_.push_back(std::move(run));
    return runs_.back().id;
}

void BoosterRuns::End(Id id) {
    auto it = std::find_if(runs_.begin(), runs_.end(), [id](const Run& r) { return r.id == id; });
    if (it == runs_.end()) return;
    // Taken out first: an undo may start or end other runs.
    Run run = std::move(*it);
    runs_.erase(it);
    Finish(run);
}

void BoosterRuns::EndAll() {
    std::vector<Run> runs;
    runs.swap(runs_);
    // Stacked speed boosts show why the order matters: from 1 the first sets 1.5 and the second,
    // finding 1.5, sets 2.25; undone latest first, they give 1.5 and then 1.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) Finish(*it);
}

bool BoosterRuns::Running(Id id) const {
    return std::any_of(runs_.begin(), runs_.end(), [id](const Run& r) { return r.id == id; });
}

void BoosterRuns::Finish(Run& run) {
    if (run.undo) run.undo();
    TraceBooster(run.kind, run.target, run.source, "end");
}

}  // namespace hideout
