#pragma once
// StringUtil::Split: splits at every occurrence of a separator string, keeping empty pieces.
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

class StringUtil {
public:
    // "a||b" by "|" gives {"a", "", "b"}; "" gives {""}; a text without the separator (or an
    // empty separator) gives {text}.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);
};

}  // namespace hideout
