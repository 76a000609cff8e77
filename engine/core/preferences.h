#pragma once
// Stored preferences: string, integer and float values by key, kept as one JSON object in a file
// (prefs.json in the data directory). Save() writes atomically: temp file, fsync, rename over the
// old file, fsync of the directory; the previous good file is kept as a .bak copy. A file that
// does not parse is moved aside as .bad, reported in the log, and the backup (or an empty store)
// is used instead.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

class Preferences {
public:
    Preferences() = default;
    // Loads `path` (missing file = empty store).
    explicit Preferences(std::string path);
    void Open(std::string path);
    const std::string& Path() const { return path_; }

    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store if anything changed since the last save; false (logged) on failure.
    bool Save();
    bool Dirty() const { return dirty_; }
    const nlohmann::ordered_json& Data() const { return data_; }

    // Writes `text` to `path` atomically (temp, fsync, rename, directory fsync), keeping the old
    // file as path + ".bak" when `keepBackup`. Used by every store of player data.
    static bool WriteFileAtomically(const std::string& path, std::string_view text, bool keepBackup);

private:
    bool LoadFrom(const std::string& file, bool reportDamage);

    std::string path_;
    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
    bool dirty_ = false;
};

}  // namespace hideout
