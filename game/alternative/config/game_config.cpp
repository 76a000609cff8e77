/*
 * Supplies the alternative game's built-in tuning values and converts them to the kind a caller
 * asks for. The constructor fills `paramsMap`; both getters look the key up there and throw when
 * it is absent or its value cannot be converted. Texts go through `ParseFloat`, once for a single
 * number and once per component for a vector. `GetValue` leaves the table alone, while
 * `GetV3Value` may overwrite an entry with the vector it parsed.
 */
#include "game/alternative/config/game_config.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/util/string_util.h"

namespace hideout::alt {

std::string_view GameParamName(GameParam param) {
    switch (param) {
        case GameParam::Speed:
            return "Speed";
        case GameParam::AngleLerpFactor:
            return "AngleLerpFactor";
        case GameParam::UnitRotateSpeed:
            return "UnitRotateSpeed";
        case GameParam::EnemySpeed:
            return "EnemySpeed";
        case GameParam::GameStartDelayDuration:
            return "GameStartDelayDuration";
        case GameParam::CoinRadius:
            return "CoinRadius";
        case GameParam::CameraGameZoom:
            return "CameraGameZoom";
        case GameParam::CameraMenuZoom:
            return "CameraMenuZoom";
        case GameParam::CameraSeekZoom:
            return "CameraSeekZoom";
        case GameParam::CoinsByRescue:
            return "CoinsByRescue";
        case GameParam::AudibilityRadius:
            return "AudibilityRadius";
        case GameParam::MinDistanceToEnemy:
            return "MinDistanceToEnemy";
        case GameParam::RescueReloadDuration:
            return "RescueReloadDuration";
    }
    // The returned view needs storage that outlives the call. The next unlisted value named on the
    // same thread overwrites this string, so copy the view before asking for another.
    static thread_local std::string other;
    other = "GameParam(" + std::to_string(int(param)) + ")";
    return other;
}

GameConfig::GameConfig() {
    // Each key of the enum has an entry, so a lookup misses only for a value outside the enum or
    // after the public map is edited.
    paramsMap = {
        // The player's top walking speed: the steering rule's own cap of 4 m/s. A hider or seeker
        // walking a fifth as fast as every computer unit (5 m/s) cannot catch anyone in a seek play.
        {GameParam::Speed, 4},
        {GameParam::AngleLerpFactor, 10},
        {GameParam::UnitRotateSpeed, 300},
        {GameParam::EnemySpeed, 5.0f},
        {GameParam::CoinRadius, 1.0f},
        {GameParam::CoinsByRescue, 10.0f},
        {GameParam::AudibilityRadius, 10.0f},
        {GameParam::MinDistanceToEnemy, 5},
        {GameParam::RescueReloadDuration, 3},
        {GameParam::GameStartDelayDuration, 3},
        {GameParam::CameraGameZoom, 60},
        {GameParam::CameraMenuZoom, 88},
        {GameParam::CameraSeekZoom, 15},
    };
}

std::shared_ptr<GameConfig> GameConfig::LoadConfig() { return std::make_shared<GameConfig>(); }

namespace {

// The whole text as one finite float (surrounding spaces allowed).
bool ParseFloat(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // `from_chars` takes a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float v = 0.0f;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing characters, as in "4.5x"; `isfinite` refuses "inf" and "nan",
    // which `from_chars` accepts. `out` stays untouched on failure, and `TryParseVector3` relies
    // on that for its zeros.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text: turning "," into ",:" puts a comma back, and
    // searching from `at` again would never end. `from` must not be empty.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

void RemoveAll(std::string& s, char c) { std::erase(s, c); }

}  // namespace

float GameConfig::GetValue(GameParam param) const {
    auto it = paramsMap.find(param);
    if (it == paramsMap.end()) throw KeyNotFoundError(GameParamName(param));
    const Value& v = it->second;
    if (const int* i = std::get_if<int>(&v)) return float(*i);
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const std::string* s = std::get_if<std::string>(&v)) {
        float out = 0.0f;
        if (ParseFloat(*s, out)) return out;
        throw InvalidCastError(Str(GameParamName(param), ": \"", *s, "\" is not a number"));
    }
    throw InvalidCastError(Str(GameParamName(param), ": a vector is not a number"));
}

vec3 GameConfig::GetV3Value(GameParam param) {
    auto it = paramsMap.find(param);
    if (it == paramsMap.end()) throw KeyNotFoundError(GameParamName(param));
    Value& v = it->second;
    // A plain number takes this path too, but int 4 becomes "4", which has too few parts, so the
    // entry stays as it was and the call throws.
    if (!std::holds_alternative<vec3>(v)) {
        std::string text;
        if (const std::string* s = std::get_if<std::string>(&v))
            text = *s;
        else if (const int* i = std::get_if<int>(&v))
            text = std::to_string(*i);
        else
            text = Str(std::get<float>(v));
        vec3 parsed(0.0f);
        if (TryParseVector3(text, parsed)) v = parsed;
    }
    if (const vec3* vector = std::get_if<vec3>(&v)) return *vector;
    throw InvalidCastError(Str(GameParamName(param), ": the value is not a vector"));
}

bool GameConfig::TryParseVector3(std::string_view value, vec3& vector) {
    vector = vec3(0.0f);
    std::string text(value);
    if (text.find('(') != std::string::npos) {
        // (1, 2, 3) becomes :1,:2,:3, the same shape as the named form.
        ReplaceAll(text, "(", ":");
        ReplaceAll(text, ",", ",:");
        RemoveAll(text, ')');
        RemoveAll(text, ' ');
    }
    // The opening brace of the named form stays: its first part becomes {x:1, and the text before
    // the colon is not read.
    for (char c : {'\r', '\n', '}', '"'}) RemoveAll(text, c);
    const std::vector<std::string> parts = StringUtil::Split(text, ",");
    // Parts after the third are ignored: (1, 2, 3, 4) reads as 1, 2, 3.
    if (parts.size() < 3) return false;
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        // The rewritten part :1 must split into an empty piece and "1", because the number is
        // taken from index 1.
        const std::vector<std::string> pair = StringUtil::Split(parts[i], ":");
        if (pair.size() < 2 || !ParseFloat(pair[1], xyz[i])) {
            // Reading stops at the first bad part: (1, b, 3) gives (1, 0, 0), although the 3 is
            // valid.
            vector = vec3(xyz[0], xyz[1], xyz[2]);
            return false;
        }
    }
    vector = vec3(xyz[0], xyz[1], xyz[2]);
    return true;
}

}  // namespace hideout::alt
