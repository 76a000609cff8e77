#pragma once
// TimeNode: waits `_time` seconds of game time; it completes at the first late step in which the
// game clock is past its end (strictly, so a wait of 0 completes in the frame after its entry).
#include "game/alternative/units/nodes/node.h"

namespace hideout::alt {

class TimeNode : public Node {
public:
    explicit TimeNode(float time = 0.0f) : _time(time) {}

    float _time;  // [s] (layout) [Limit: >= 0]

    std::string ToString() const override;
    void Dispose() override {}
    void Process() override;
    void InjectWith(Injector& injector) override;

protected:
    void Enter() override;
    // Called once the wait is over, before the graph goes on.
    virtual void Completed() {}

private:
    double _endTime = 0.0;  // [s] game clock
};

}  // namespace hideout::alt
