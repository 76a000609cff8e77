/*
 * Turns a compiler's type name into a short readable one: it demangles where the GNU ABI is there,
 * then scans for the last scope mark outside template brackets.
 */
#include "game/util/type_name.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace hideout {

std::string CleanTypeName(const char* mangled) {
    std::string full = mangled ? mangled : "";
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // On failure the mangled text stays and is scanned as it is.
    if (status == 0 && out) full = out.get();
#endif
    // The last "::" outside template brackets starts the plain name.
    int depth = 0;
    size_t start = 0;
    // "a::Pool<b::C>" gives start 3; the inner "::" sits at depth 1 and is passed over, leaving
    // "Pool<b::C>".
    for (size_t i = 0; i < full.size(); ++i) {
        const char ch = full[i];
        if (ch == '<')
            ++depth;
        else if (ch == '>')
            --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace hideout
