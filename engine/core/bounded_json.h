#pragma once
// BoundedJson: the one way data from outside the program (files a person or another program can
// write, answers of services) becomes JSON values. The text's size and nesting depth are checked
// before any value is built: the parser itself copes with any depth, but copies, dumps and
// comparisons of the values it builds recurse once per level, so a file nested 100,000 deep would
// overflow the stack later, far from the loader. What is refused is said in words a log line can
// carry (never the text itself).
//
// Describe() gives a short, non-recursive picture of an untrusted value for a log line.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

struct JsonLimits {
    size_t maxBytes = size_t(1) << 20;  // [bytes] of the whole text
    int maxDepth = 32;                  // [Limit: >= 1] arrays and objects inside one another
};

class BoundedJson {
public:
    // "" when `text` is inside `limits`; otherwise what is wrong ("nested deeper than 32 ...").
    // Builds nothing: one pass over the bytes.
    static std::string CheckLimits(std::string_view text, const JsonLimits& limits);

    // Parses `text` into `out` when it is inside `limits` and valid JSON. Otherwise returns false,
    // leaves `out` discarded and, when `why` is given, says what was refused or where the text
    // breaks.
    static bool Parse(std::string_view text, const JsonLimits& limits, nlohmann::json& out, std::string* why = nullptr);
    static bool Parse(std::string_view text, const JsonLimits& limits, nlohmann::ordered_json& out,
                      std::string* why = nullptr);

    // A value as a log line may show it: numbers, booleans and null as JSON, strings quoted and cut
    // to about `maxChars`, lists and objects by their size only.
    static std::string Describe(const nlohmann::json& v, size_t maxChars = 60);
    static std::string Describe(const nlohmann::ordered_json& v, size_t maxChars = 60);

    // `text` cut to about `maxChars` bytes on a character boundary, with the count of what was cut.
    static std::string Shorten(std::string_view text, size_t maxChars);
};

}  // namespace hideout
