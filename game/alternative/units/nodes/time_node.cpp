/*
 * Turns the wait into an absolute end time on entry and compares the game clock with it in
 * Process(), so nothing is counted down step by step.
 */
#include "game/alternative/units/nodes/time_node.h"

#include "game/alternative/core/injector.h"
#include "game/alternative/core/timer.h"

namespace hideout::alt {

std::string TimeNode::ToString() const { return Str("(TimeNode) Time: ", _time); }

void TimeNode::InjectWith(Injector& injector) { injector.Inject(this); }

void TimeNode::Enter() { _endTime = Timer::GameTime() + double(_time); }

void TimeNode::Process() {
    if (Timer::GameTime() <= _endTime) return;
    Completed();
    NextNode();
}

}  // namespace hideout::alt
