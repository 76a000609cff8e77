/*
 * Loads the per-deployment identifiers, tokens and addresses from a JSON file and checks the form
 * of each string before accepting it. Load reads the text and Parse validates it member by member,
 * so one bad entry is logged and leaves the others in effect. Nothing here throws on malformed
 * JSON: the result is then a settings object with its defaults. The small predicates at the top
 * define the accepted forms, and the accessors at the end answer from the parsed values.
 */
#include "engine/services/deployment_settings.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/phone_services.h"

namespace hideout {

namespace {

using json = nlohmann::json;
using Check = std::function<bool(const std::string&)>;

// True for an empty string, so callers check the length or emptiness themselves. The predicates
// cast to unsigned char because the cctype functions are undefined for negative char values.
bool AllOf(const std::string& s, const std::function<bool(char)>& ok) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

bool IsAccountKey(const std::string& s) {
    return s.size() == 86 &&
           AllOf(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}
// Upper-case hex digits are refused, as the range covers only a to f.
bool IsUnitId(const std::string& s) {
    return s.size() == 16 &&
           AllOf(s, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}
bool IsToken(const std::string& s) {
    return s.size() == 6 &&
           AllOf(s, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z'); });
}
// An http(s) address the phone services will open: refused ones are reported here, at start-up.
bool IsWebUrl(const std::string& s) {
    return (s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0) && s.size() > 8 &&
           PhoneServices::IsOpenableUrl(s);
}
// Needs at least one dot, and not at either end: "com.example.game" passes, "game" and ".game" do
// not.
bool IsPackageId(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.back() == '.' || s.find('.') == std::string::npos) return false;
    return AllOf(s, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'; });
}

// A level number as a key is written: "12" (no sign, no leading zero, at most 9 digits); else -1.
int LevelNumber(const std::string& key) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so stoi below cannot overflow.
    // Refusing a leading zero also rules out "0" and keeps "7" and "07" from naming the same
    // level.
    if (key.empty() || key.size() > 9 || key[0] == '0') return -1;
    if (!AllOf(key, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) return -1;
    return std::stoi(key);
}

// Reads one string member; a missing, mistyped or malformed one is logged and leaves `out`.
void ReadString(const json& obj, const std::string& file, const std::string& key, const char* form, const Check& valid,
                std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Log::Warning(Str(file, ": missing \"", key, "\"; the built-in default (empty) stays"));
        return;
    }
    if (!it->is_string()) {
        Log::Warning(Str(file, ": \"", key, "\" must be a string (", form, "); the built-in default stays"));
        return;
    }
    const std::string v = it->get<std::string>();
    // The output is assigned only after this check, so the caller's default survives each failure
    // path.
    if (!valid(v)) {
        Log::Warning(Str(file, ": \"", key, "\" is not ", form, " (got \"", v, "\"); the built-in default stays"));
        return;
    }
    out = v;
}

}  // namespace

// A missing file is not fatal: the returned settings carry the path for reference and otherwise
// keep their defaults.
DeploymentSettings DeploymentSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning(Str(path, ": deployment settings not found; ads, attribution tokens and pages stay unset"));
        DeploymentSettings d;
        d.sourcePath = path;
        return d;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

DeploymentSettings DeploymentSettings::Parse(const std::string& text, const std::string& file) {
    DeploymentSettings d;
    d.sourcePath = file;
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(Str(file, ": not a JSON object; every deployment setting keeps its built-in default"));
        return d;
    }
    // Set once the text is known to be an object, even if members are rejected afterwards.
    d.fileLoaded = true;
    ReadString(root, file, "adServiceKey", "86 characters of letters, digits, '-' and '_'", IsAccountKey,
               d.adServiceKey);
    ReadString(root, file, "interstitialAdUnitId", "16 lower-case hex digits", IsUnitId, d.interstitialAdUnitId);
    ReadString(root, file, "rewardedAdUnitId", "16 lower-case hex digits", IsUnitId, d.rewardedAdUnitId);
    ReadString(root, file, "bannerAdUnitId", "16 lower-case hex digits", IsUnitId, d.bannerAdUnitId);
    ReadString(root, file, "attributionThresholdToken", "6 lower-case letters or digits", IsToken, d.thresholdToken);

    auto levels = root.find("attributionLevelTokens");
    if (levels == root.end()) {
        Log::Warning(Str(file, ": missing \"attributionLevelTokens\"; no level token is set"));
    } else if (!levels->is_object()) {
        Log::Warning(Str(file, ": \"attributionLevelTokens\" must be an object of level -> token"));
    } else {
        // Each entry stands alone: in {"5": "abc123", "05": "abc124"} level 5 gets its token, and
        // "05" is logged and skipped.
        for (auto it = levels->begin(); it != levels->end(); ++it) {
            const std::string name = "attributionLevelTokens." + it.key();
            const int level = LevelNumber(it.key());
            if (level < 1)
                Log::Warning(Str(file, ": \"", name, "\" is not a level number; ignored"));
            else if (!it->is_string() || !IsToken(it->get<std::string>()))
                Log::Warning(
                    Str(file, ": \"", name, "\" is not 6 lower-case letters or digits; that level's token is not set"));
            else
                d.levelTokens[level] = it->get<std::string>();
        }
    }

    ReadString(root, file, "privacyUrl", "an http(s) address", IsWebUrl, d.privacyUrl);
    ReadString(root, file, "storePackageId", "a package id like com.example.game", IsPackageId, d.storePackageId);

    // Optional, unlike the strings above: its absence is not logged.
    auto fails = root.find("analyticsFails");
    if (fails != root.end()) {
        if (fails->is_boolean())
            d.analyticsFails = fails->get<bool>();
        else
            Log::Warning(Str(file, ": \"analyticsFails\" must be true or false; false stays"));
    }
    return d;
}

// All four values are required; a single missing or rejected one makes this false.
bool DeploymentSettings::AdsConfigured() const {
    return !adServiceKey.empty() && !interstitialAdUnitId.empty() && !rewardedAdUnitId.empty() &&
           !bannerAdUnitId.empty();
}

// Returns a reference, so a level without a token needs an empty string that outlives the call,
// hence the static. A found token is referenced inside the map and is valid only while that entry
// exists.
const std::string& DeploymentSettings::LevelToken(int level) const {
    static const std::string kNone;
    auto it = levelTokens.find(level);
    return it == levelTokens.end() ? kNone : it->second;
}

std::string DeploymentSettings::StoreUrl() const {
    return storePackageId.empty() ? std::string() : "market://details?id=" + storePackageId;
}

}  // namespace hideout
