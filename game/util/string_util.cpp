/*
 * Cuts a text at each separator found left to right and copies the pieces out, so the result does
 * not depend on the viewed text.
 */
#include "game/util/string_util.h"

namespace hideout {

std::vector<std::string> StringUtil::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // Also runs after a trailing separator: "a|" leaves from at 2, the text's size, which adds "".
    out.emplace_back(text.substr(from));
    return out;
}

}  // namespace hideout
