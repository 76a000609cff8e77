#pragma once
// State: one state of a StateManager. Initialize runs when the state is entered, Dispose when it
// is left; a state must undo in Dispose whatever Initialize set up (listeners, shown views),
// because the same object may be entered again.
namespace hideout::alt {

class State {
public:
    virtual ~State() = default;
    virtual void Initialize() = 0;
    virtual void Dispose() {}
};

}  // namespace hideout::alt
