/*
 * Turns an error caught around an engine-to-game call into one log line, adding the object's name
 * and the component's readable class name when the component has an object.
 */
#include "engine/core/guarded_call.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hideout {
namespace {
std::string Demangled(const char* name) {
    int status = 0;
    // The demangler allocates the text with malloc, so it is copied and then freed.
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : name;
    std::free(text);
    return out;
}
}  // namespace

void ReportFailedCall(std::string_view what, const Component* component, const char* message) {
    if (component && component->GetGameObject())
        Log::Error(Str(what, " of a component on '", component->GetGameObject()->name, "' (",
                       Demangled(typeid(*component).name()), ") failed: ", message));
    else
        Log::Error(Str(what, " failed: ", message));
}

}  // namespace hideout
