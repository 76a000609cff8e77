#pragma once
// TypeName<T>(): the name of a type without its namespace ("CharacterManager" for
// hideout::CharacterManager). A type may choose its own name with
// `static constexpr std::string_view kTypeName = "...";`.
#include <string>
#include <string_view>
#include <typeinfo>

namespace hideout {

// Demangles a compiler type name and drops the namespaces and enclosing classes (template
// arguments are kept as they are).
std::string CleanTypeName(const char* mangled);

template <class T>
const std::string& TypeName() {
    static const std::string name = [] {
        if constexpr (requires { T::kTypeName; })
            return std::string(T::kTypeName);
        else
            return CleanTypeName(typeid(T).name());
    }();
    return name;
}

}  // namespace hideout
