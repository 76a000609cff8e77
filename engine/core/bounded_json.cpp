/*
 * Parses JSON text within limits on size and nesting, and words values and errors briefly for
 * messages. Both Parse overloads go through ParseAny, which has CheckLimits scan the raw text
 * before the parser sees it and turns a parse exception into a false result with a reason. Shorten
 * keeps that reason to a bounded length.
 */
#include "engine/core/bounded_json.h"

#include "engine/core/log.h"

namespace hideout {

namespace {

template <class J>
bool ParseAny(std::string_view text, const JsonLimits& limits, J& out, std::string* why) {
    // Leaves out discarded on every failure, so no old or partial value remains. This frees its
    // former content, so text must not point into it.
    out = J(nlohmann::json::value_t::discarded);
    std::string refused = BoundedJson::CheckLimits(text, limits);
    if (!refused.empty()) {
        if (why) *why = std::move(refused);
        return false;
    }
    // With the depth bounded, the exception path is safe and its message says where the text breaks.
    try {
        out = J::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
        return true;
    } catch (const nlohmann::json::exception& e) {
        out = J(nlohmann::json::value_t::discarded);
        if (why) {
            // "[json.exception.parse_error.101] parse error at line 1, column 7: ..." without the tag.
            std::string_view what = e.what();
            if (const size_t tag = what.find("] "); what.rfind("[json.", 0) == 0 && tag != std::string_view::npos)
                what.remove_prefix(tag + 2);
            *why = BoundedJson::Shorten(what, 160);
        }
        return false;
    }
}

// Containers are described by their size alone, so a large one does not flood a message.
template <class J>
std::string DescribeAny(const J& v, size_t maxChars) {
    switch (v.type()) {
        case nlohmann::json::value_t::array:
            return v.empty() ? "an empty list" : Str("a list of ", v.size());
        case nlohmann::json::value_t::object:
            return v.empty() ? "an empty object" : Str("an object of ", v.size(), v.size() == 1 ? " member" : " members");
        case nlohmann::json::value_t::string: {
            const auto& s = v.template get_ref<const std::string&>();
            // Quoted and escaped like JSON, invalid bytes replaced, never longer than asked.
            const J cut = std::string(s.substr(0, std::min(s.size(), maxChars)));
            // The cut can split a UTF-8 character. By default dump throws on invalid bytes; the
            // replace handler writes a substitute character instead.
            std::string q = cut.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (s.size() > maxChars) q += Str(" (cut; ", s.size(), " bytes in all)");
            return q;
        }
        case nlohmann::json::value_t::discarded:
            return "nothing";
        default:
            return v.dump();  // a scalar: short by nature
    }
}

}  // namespace

// Returns an empty string when the text is within the limits, otherwise the reason. It is a single
// loop without recursion, so deep nesting costs no stack here. It does not validate: mismatched
// brackets are left to the parser.
std::string BoundedJson::CheckLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Str(text.size(), " bytes, larger than the limit of ", limits.maxBytes);
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings are text and do not count. In ["a\"["] the escaped quote does
        // not end the string, so the second [ is skipped and the depth stays 1.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, [[1]] passes and a third opening bracket is refused before the
            // parser can recurse into it.
            if (++depth > limits.maxDepth)
                return Str("nested deeper than the limit of ", limits.maxDepth, " (at byte ", i, ")");
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Not below zero: a stray closing bracket would otherwise allow later text to nest
            // deeper than the limit.
            --depth;
        }
    }
    return {};
}

bool BoundedJson::Parse(std::string_view text, const JsonLimits& limits, nlohmann::json& out, std::string* why) {
    return ParseAny(text, limits, out, why);
}

bool BoundedJson::Parse(std::string_view text, const JsonLimits& limits, nlohmann::ordered_json& out,
                        std::string* why) {
    return ParseAny(text, limits, out, why);
}

std::string BoundedJson::Describe(const nlohmann::json& v, size_t maxChars) { return DescribeAny(v, maxChars); }
std::string BoundedJson::Describe(const nlohmann::ordered_json& v, size_t maxChars) {
    return DescribeAny(v, maxChars);
}

std::string BoundedJson::Shorten(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    size_t end = maxChars;
    // Back up over UTF-8 continuation bytes so a character is not split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // The suffix comes on top of maxChars. For the 6 bytes of "abcéd" and maxChars 4, the cut
    // would split the é, so end drops to 3 and the result is "abc... (3 more bytes)".
    return Str(text.substr(0, end), "... (", text.size() - end, " more bytes)");
}

}  // namespace hideout
