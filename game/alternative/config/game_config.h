#pragma once
// GameConfig: the alternative game's tuning values by GameParam, fixed by the constructor. A
// value is an integer, a float, a 3-component vector or a text; GetValue reads any of the first
// two (and a text holding a number) as a float, GetV3Value reads a vector, parsing a text once
// and keeping the vector in its place.
//
// Asking for a parameter that has no value is an error that ends the asking call (a
// KeyNotFoundError whose message is the parameter's name); the engine logs it where it catches it.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/math.h"
#include "game/alternative/config/game_param.h"
#include "game/alternative/core/inject.h"

namespace hideout::alt {

// A parameter without a value; what() is the parameter's name.
class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(std::string_view name) : std::out_of_range(std::string(name)) {}
};
// A value that cannot be read as the kind asked for.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameConfig {
public:
    using Value = std::variant<int, float, vec3, std::string>;

    static constexpr std::string_view Name = "config";

    GameConfig();

    // The configuration the game registers at start-up (the constructor's values).
    static std::shared_ptr<GameConfig> LoadConfig();

    // The value as a float: an integer converts exactly, a text is read as a number.
    float GetValue(GameParam param) const;
    // The value as a vector; a text is parsed (TryParseVector3) and the vector replaces it.
    vec3 GetV3Value(GameParam param);

    // Reads "(x, y, z)" or a record of three named numbers ({"x":1,"y":2,"z":3}; the names are not
    // checked). True only when all three numbers were read; `vector` gets 0 for each component not
    // read. A text with fewer than three parts, or a part without its ':' (after the rewrite of the
    // parenthesised form), is refused.
    static bool TryParseVector3(std::string_view value, vec3& vector);

    static constexpr auto InjectFields() { return injection::Fields<GameConfig>(); }

    std::map<GameParam, Value> paramsMap;
};

}  // namespace hideout::alt
