#pragma once
// Stored preferences: string, integer and float values by key, kept as one JSON object in a file
// (prefs.json in the data directory). Save() writes atomically: temp file, fsync, rename over the
// old file, fsync of the directory; the previous good file is kept as a .bak copy. A file that
// does not parse (or is past the size and nesting limits) is moved aside as .bad, reported in the
// log, and the backup (or an empty store) is used instead. A file that exists but cannot be read
// (permissions, a directory in its place) is not damaged: it is reported and left alone, and this
// run saves nothing over it.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

class Preferences {
public:
    // [bytes] of prefs.json, and its nesting depth; every value the game stores is flat.
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;
    static constexpr int kMaxDepth = 32;

    Preferences() = default;
    // Loads `path` (missing file = empty store).
    explicit Preferences(std::string path);
    void Open(std::string path);
    const std::string& Path() const { return path_; }

    // Values read back only as the type they were stored as. A value of another kind found in
    // the file (a list, an object, true/false) is kept and written back as it is, and reads as
    // the fallback; Data() shows it.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store if anything changed since the last save; false (logged) on failure, and
    // always while the file on disk could not be read (logged once).
    bool Save();
    // True when the file existed but could not be read: saves are refused for the whole run.
    bool SavesBlocked() const { return savesBlocked_; }
    bool Dirty() const { return dirty_; }
    const nlohmann::ordered_json& Data() const { return data_; }

    // Writes `text` to `path` atomically (temp, fsync, rename, directory fsync), keeping the old
    // file as path + ".bak" when `keepBackup`. Used by every store of player data.
    static bool WriteFileAtomically(const std::string& path, std::string_view text, bool keepBackup);

private:
    enum class LoadResult { Loaded, Missing, Unreadable, Damaged };
    LoadResult LoadFrom(const std::string& file, bool reportDamage);
    void KeepAside();

    std::string path_;
    nlohmann::ordered_json data_ = nlohmann::ordered_json::object();
    bool dirty_ = false;
    bool savesBlocked_ = false;
    bool blockReported_ = false;
};

}  // namespace hideout
