#pragma once
// StateManager<T>: a state machine over states derived from T (itself a State). States asked for
// by type are made once and reused; every switch fills the state's marked fields with the
// manager's injector first. Entering a state S (the Current write):
//   1. the current state, if any, is disposed;
//   2. S becomes current;
//   3. the log line "Change state <S's class>" (and the trace line, when the manager has one);
//   4. S's Initialize, which may itself switch this manager again: that inner switch runs all its
//      steps first;
//   5. CHANGE_STATE is raised with the state current after step 4, so listeners see the newest
//      state (maybe twice) and never one already left.
// A state that is let go of (a state made by the caller, left by a switch) is kept until the end
// of the frame, so its handler that caused the switch returns into a live object.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "game/alternative/core/injector.h"
#include "game/alternative/core/listeners.h"
#include "game/alternative/core/log.h"
#include "game/alternative/core/state.h"
#include "game/util/one_listener.h"
#include "game/util/type_name.h"

namespace hideout::alt {

template <class T>
class StateManager {
    static_assert(std::is_base_of_v<State, T>, "a state manager runs states");

public:
    StateManager() { _statesMap.reserve(10); }
    virtual ~StateManager() {
        // States hold listeners on longer-lived objects (the timer); leaving the current one
        // takes them off.
        if (_state) _state->Dispose();
    }
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    Listeners<std::shared_ptr<T>> CHANGE_STATE() { return Listeners<std::shared_ptr<T>>(_onChangeState); }

    // Switches to the state of type S, made on first use and reused afterwards.
    template <class S>
    requires std::is_base_of_v<T, S> std::shared_ptr<S> SwitchToState() {
        std::shared_ptr<T>& slot = _statesMap[std::type_index(typeid(S))];
        if (!slot) slot = std::make_shared<S>();
        std::shared_ptr<S> state = std::static_pointer_cast<S>(slot);
        InjectState(state.get());
        SetCurrent(state);
        return state;
    }
    // Switches to a state made by the caller; it is not kept for reuse.
    template <class S>
    requires std::is_base_of_v<T, S>
    void SwitchToState(const std::shared_ptr<S>& state) {
        if (!state) {
            Log::Error("StateManager: SwitchToState was given no state; the current one stays");
            return;
        }
        InjectState(state.get());
        SetCurrent(state);
    }

    const std::shared_ptr<T>& Current() const { return _state; }
    // Enters `state` (the steps above), without injecting it.
    virtual void SetCurrent(std::shared_ptr<T> state) {
        if (!state) {
            Log::Error("StateManager: no state to enter; the current one stays");
            return;
        }
        if (_state) {
            std::shared_ptr<T> left = std::move(_state);
            left->Dispose();
            KeepUntilEndOfFrame(std::move(left));
        }
        const std::shared_ptr<T> entering = state;  // alive through its own Initialize
        _state = std::move(state);
        const std::string name = CleanTypeName(typeid(*entering).name());
        Log::Info("Change state " + name);
        if (!traceEvent_.empty() && Trace::Enabled()) Trace::Emit(traceEvent_, {{"state", name}});
        entering->Initialize();
        _onChangeState.Invoke(_state);
    }
    // Leaves the current state without entering another; raises nothing and logs nothing.
    virtual void Dispose() {
        if (!_state) return;
        std::shared_ptr<T> left = std::move(_state);
        left->Dispose();
        KeepUntilEndOfFrame(std::move(left));
    }

    static constexpr auto InjectFields() {
        return injection::Fields<StateManager>().template Protected<&StateManager::_injector>();
    }

protected:
    // The trace line written for every state entered (none when empty).
    void SetTraceEvent(std::string event) { traceEvent_ = std::move(event); }

    std::shared_ptr<Injector> _injector;

private:
    template <class S>
    void InjectState(S* state) {
        if (_injector)
            _injector->Inject(state);
        else
            Log::Error("StateManager: it has no injector; " + TypeName<S>() + " is entered without its dependencies");
    }
    static void KeepUntilEndOfFrame(std::shared_ptr<T> state) {
        if (World::HasCurrent()) World::Current().KeepUntilEndOfFrame(std::move(state));
    }

    OneListener<std::shared_ptr<T>> _onChangeState;
    std::unordered_map<std::type_index, std::shared_ptr<T>> _statesMap;
    std::shared_ptr<T> _state;
    std::string traceEvent_;
};

}  // namespace hideout::alt
