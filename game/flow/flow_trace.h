/*
 * Turns the flow's state into trace events: the roster index of a hider, the outcome of a play and
 * the choice made after it. The outcome's counts come from the flow's play record, so it has to be
 * emitted before the next play begins. The level comes from the profile and is 0 when none is
 * loaded.
 */
#pragma once
// The flow's lines of the event trace (docs/trace.md).
#include "engine/core/trace.h"
#include "game/common/game_mode.h"
#include "game/flow/character_manager.h"
#include "game/flow/game_flow.h"
#include "game/profile/user_data.h"

namespace hideout::flow_trace {

// The roster index of a hider, or -1.
inline int HiderIndex(const GameFlow& flow, const Hider* hider) {
    // Hiders are compared by address, so after a skin swap the new character has the index and the
    // old one gives -1.
    if (const CharacterManager* roster = flow.characterManager.Get())
        for (size_t i = 0; i < roster->hiders.size(); ++i)
            if (roster->hiders[i].Get() == hider) return int(i);
    return -1;
}

inline void Outcome(const GameFlow& flow, const char* result) {
    // Leaves before the fields are collected, so a run without a trace skips that work.
    if (!Trace::Enabled()) return;
    const int level = UserData::current ? UserData::current->level : 0;
    Trace::Emit("outcome", {{"result", result},
                            {"mode", GameModeText(flow.mode)},
                            {"level", level},
                            {"caught", flow.Play().Caught()},
                            {"rescued", flow.Play().Rescued()},
                            {"coins", flow.Play().CollectedCoins()}});
}

inline void Continue(const char* choice) {
    Trace::Emit("continue", {{"choice", choice}, {"level", UserData::current ? UserData::current->level : 0}});
}

}  // namespace hideout::flow_trace
