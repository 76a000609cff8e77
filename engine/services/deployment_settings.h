#pragma once
// DeploymentSettings: the per-deployment values the game must not hard-code (ad account key and
// unit ids, attribution tokens, the privacy page, the store package id). Loaded from
// content/deployment.json or an override path; a missing or malformed member is logged with the
// file and the member name and keeps its built-in default (empty), which leaves the service that
// needs it uninitialised while the game stays playable.
#include <map>
#include <string>

namespace hideout {

struct DeploymentSettings {
    std::string adServiceKey;                // 86 characters of [A-Za-z0-9_-]
    std::string interstitialAdUnitId;        // 16 lower-case hex digits
    std::string rewardedAdUnitId;            // 16 lower-case hex digits
    std::string bannerAdUnitId;              // 16 lower-case hex digits
    std::string thresholdToken;              // 6 characters: revenue threshold event
    std::map<int, std::string> levelTokens;  // completed level -> its 6-character attribution token
    std::string privacyUrl;                  // http(s) address of the privacy page
    std::string storePackageId;              // e.g. "com.example.game"
    bool analyticsFails = false;             // the local analytics reports its dependencies missing

    std::string sourcePath;   // the file these came from (empty: built-in defaults)
    bool fileLoaded = false;  // the file existed and parsed as a JSON object

    // Reads `path`; everything not read well stays at the default above (each problem logged).
    static DeploymentSettings Load(const std::string& path);
    // Parses JSON text; `fileName` only names the source in log lines.
    static DeploymentSettings Parse(const std::string& text, const std::string& fileName);

    // True when the account key and all three unit ids are present.
    bool AdsConfigured() const;
    // The attribution token for completed level `level`, or "" when that level has none.
    const std::string& LevelToken(int level) const;
    // "market://details?id=" + storePackageId ("" when no package id is set).
    std::string StoreUrl() const;
};

}  // namespace hideout
