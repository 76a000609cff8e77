#pragma once
// GuardedCall: runs one engine-to-game call (a component callback, a system phase, a scene
// handler) so that an error thrown inside it ends that call only. The error is logged with what
// was being called and on whom, and the frame goes on: nothing propagates out of the frame loop.
#include <exception>
#include <string_view>

namespace hideout {

class Component;

// Logs an error that ended the call `what`; `component` (may be null) names the object.
void ReportFailedCall(std::string_view what, const Component* component, const char* message);

template <class F>
void GuardedCall(std::string_view what, const Component* component, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportFailedCall(what, component, e.what());
    } catch (...) {
        ReportFailedCall(what, component, "an error that is not a std::exception");
    }
}

}  // namespace hideout
