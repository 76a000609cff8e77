/*
 * Holds a key-value store in memory as one JSON object and mirrors it to a file with a backup
 * beside it. Open picks the main file, the backup or an empty store; the setters change memory
 * only and mark it dirty, and nothing reaches the disk until Save. How the main file failed to
 * load decides what follows: an unreadable one blocks saving until the next Open, while a damaged
 * one is kept aside first. Typed reads return the fallback when the key is absent or its value has
 * another type.
 */
#include "engine/core/preferences.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"

namespace hideout {
namespace fs = std::filesystem;
namespace {
float GetFloatValue(const nlohmann::ordered_json& v, float fallback) {
    if (!v.is_number()) return fallback;
    const double d = v.get<double>();
    return std::isfinite(d) ? float(d) : fallback;
}
}  // namespace

Preferences::Preferences(std::string path) { Open(std::move(path)); }

void Preferences::Open(std::string path) {
    path_ = std::move(path);
    // Reset before loading, because LoadFrom leaves data_ untouched unless it succeeds; a failed
    // load thus ends with an empty store, not the previous file's values.
    data_ = nlohmann::ordered_json::object();
    dirty_ = false;
    savesBlocked_ = false;
    blockReported_ = false;
    const std::string bak = path_ + ".bak";
    switch (LoadFrom(path_, true)) {
        case LoadResult::Loaded:
            return;
        case LoadResult::Missing:
            // A missing main file is normal on a first run, so a backup that cannot be used is
            // passed over without a message.
            if (LoadFrom(bak, false) == LoadResult::Loaded)
                Log::Warning(Str("Preferences: '", path_, "' is missing; restored the backup copy"));
            return;
        case LoadResult::Unreadable:
            // Not damage: the player's data may be intact behind a wrong permission. Play on with
            // the backup (or nothing) in memory and never write over it.
            savesBlocked_ = true;
            if (LoadFrom(bak, false) == LoadResult::Loaded)
                Log::Warning(Str("Preferences: using the backup copy '", bak, "' for this run"));
            else
                Log::Warning("Preferences: starting with an empty store for this run");
            return;
        case LoadResult::Damaged:
            break;
    }
    // Must come before any save, and moves or copies only the main file, so the backup can still
    // be read next.
    KeepAside();
    if (LoadFrom(bak, true) == LoadResult::Loaded) {
        Log::Warning(Str("Preferences: using the backup copy '", bak, "'"));
        // Marked dirty so the next Save writes the main file again even if no value changes.
        dirty_ = true;
    } else {
        Log::Warning("Preferences: starting with an empty store");
    }
}

void Preferences::KeepAside() {
    // The main file is damaged: keep it aside for inspection, so the next save cannot bury it.
    const std::string bad = path_ + ".bad";
    std::error_code ec;
    // A rename replaces an earlier ".bad" file, so only the latest damaged one is kept.
    fs::rename(path_, bad, ec);
    if (!ec) {
        Log::Error(Str("Preferences: '", path_, "' is damaged; kept it as '", bad, "'"));
        return;
    }
    // Cannot move it (read-only directory?): a copy still keeps it from the next save.
    std::error_code copyEc;
    fs::copy_file(path_, bad, fs::copy_options::overwrite_existing, copyEc);
    if (copyEc)
        Log::Error(Str("Preferences: '", path_, "' is damaged and could not be kept aside as '", bad,
                       "': ", copyEc.message()));
    else
        Log::Error(Str("Preferences: '", path_, "' is damaged; copied it to '", bad, "'"));
}

// Parses into a local value and assigns data_ only at the very end, so every early return leaves
// the store as it was. `reportDamage` silences the error lines where a failed backup is not news.
Preferences::LoadResult Preferences::LoadFrom(const std::string& file, bool reportDamage) {
    const TextFile read = ReadTextFile(file, kMaxFileBytes);
    if (read.status == TextFileStatus::Missing) return LoadResult::Missing;
    if (read.status == TextFileStatus::Unreadable) {
        if (reportDamage)
            Log::Error(Str("Preferences: cannot read '", file, "' (", read.error,
                           "); it is left as it is and nothing is saved over it this run"));
        return LoadResult::Unreadable;
    }
    nlohmann::ordered_json parsed;
    // Starts with the reader's error, which is what gets logged when the read fails and the parser
    // never runs.
    std::string why = read.error;
    const bool ok = read.Ok() && BoundedJson::Parse(read.text, JsonLimits{kMaxFileBytes, kMaxDepth}, parsed, &why);
    // Valid JSON of another kind, such as [1, 2], counts as damaged too, since keys need an
    // object.
    if (!ok || !parsed.is_object()) {
        if (reportDamage)
            Log::Error(Str("Preferences: '", file, "' is not a JSON object (", ok ? BoundedJson::Describe(parsed) : why,
                           ")"));
        return LoadResult::Damaged;
    }
    // Values the typed reads do not know are kept as they are: a loader above (the profile) may
    // still read them, and a save must not lose them.
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (!it.value().is_string() && !it.value().is_number())
            Log::Warning(Str("Preferences: '", file, "': key '", BoundedJson::Shorten(it.key(), 80), "' holds ",
                             BoundedJson::Describe(it.value()), ", not a string or number; kept as it is"));
    data_ = std::move(parsed);
    return LoadResult::Loaded;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = data_.find(key);
    if (it == data_.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = data_.find(key);
    if (it == data_.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<int64_t>();
    // Read as 64 bits first so that 3000000000 gives the fallback instead of a wrapped int.
    if (v < INT32_MIN || v > INT32_MAX) return fallback;
    return int(v);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = data_.find(key);
    // A whole number stored by SetInt is not accepted here; SetFloat(3) is written as 3.0 and so
    // passes.
    if (it == data_.end() || !it->is_number_float()) return fallback;
    return GetFloatValue(*it, fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // Replaces the value whatever its type was, so a later GetInt on this key returns its
    // fallback.
    data_[std::string(key)] = std::string(value);
    dirty_ = true;
}
void Preferences::SetInt(std::string_view key, int value) {
    data_[std::string(key)] = value;
    dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    // Stored as a float even when whole, so the type survives a reload.
    data_[std::string(key)] = std::isfinite(value) ? double(value) : 0.0;
    dirty_ = true;
}
bool Preferences::HasKey(std::string_view key) const { return data_.contains(key); }
void Preferences::DeleteKey(std::string_view key) {
    // Deleting an absent key changes nothing and causes no write.
    if (data_.erase(std::string(key))) dirty_ = true;
}
void Preferences::DeleteAll() {
    data_ = nlohmann::ordered_json::object();
    dirty_ = true;
}

bool Preferences::Save() {
    // Tested before dirty_, so a blocked store returns false even when nothing changed; the error
    // is logged once per Open.
    if (savesBlocked_) {
        if (!blockReported_)
            Log::Error(Str("Preferences: not saved: '", path_, "' could not be read at start, so it is left alone"));
        blockReported_ = true;
        return false;
    }
    if (!dirty_) return true;
    // Without a path the store lives in memory only, and saving it counts as success.
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    // On failure dirty_ stays set, so the next Save tries again.
    if (!WriteFileAtomically(path_, data_.dump(1), true)) return false;
    dirty_ = false;
    return true;
}

// Writes the text to a temporary file, syncs it, links the old file as the backup, then renames
// the new one into place. A crash at any step leaves the old or the new content under `path`, not
// a mixture. The order matters: renaming before the sync could expose a file whose data never
// reached the disk.
bool Preferences::WriteFileAtomically(const std::string& path, std::string_view text, bool keepBackup) {
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    // The result is not checked here; if the directory is missing, the open below fails and
    // reports it.
    fs::create_directories(dir, ec);
    // In the same directory as the target, because a rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(Str("Cannot write '", tmp, "': ", std::strerror(errno)));
        return false;
    }
    size_t done = 0;
    // write may accept only part of the text, so the loop continues from `done`; an interrupted
    // call is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(Str("Cannot write '", tmp, "': ", std::strerror(errno)));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    // Close even when the sync failed, so a failing disk does not leak a descriptor per save.
    const bool synced = ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno before the message is built.
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Log::Error(Str("Cannot sync '", tmp, "': ", std::strerror(synced ? errno : syncErrno)));
        ::unlink(tmp.c_str());
        return false;
    }
    if (keepBackup && fs::exists(target, ec)) {
        // The backup is the last file that was completely written; hard link keeps it atomic.
        const std::string bak = path + ".bak";
        // link refuses an existing name, so the link is made under a temporary name, cleared of
        // any leftover, and renamed over the old backup. If linking fails the save still goes on,
        // with the earlier backup kept.
        const std::string bakTmp = bak + ".tmp";
        ::unlink(bakTmp.c_str());
        if (::link(path.c_str(), bakTmp.c_str()) == 0) ::rename(bakTmp.c_str(), bak.c_str());
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error(Str("Cannot replace '", path, "': ", std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    // Syncing the directory makes the rename itself survive a power loss. It is best effort: the
    // new file is already in place, so a failure here does not fail the save.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace hideout
