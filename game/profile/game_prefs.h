#pragma once
// GamePrefs: the game's one stored-preferences store (prefs.json in the data directory), kept on
// the world. Everything the game persists goes through it: the profile ("user_data"), the
// settings switches ("music", "sound", "vibrate"), the revenue accumulators and the remote-value
// cache. Callers write values and call Save() (atomic) when the change must survive a crash.
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace hideout {

class GamePrefs final : public WorldSystem {
public:
    explicit GamePrefs(World& world);
    // Writes what is still unsaved when the world ends.
    ~GamePrefs() override;
    // The store of `world` (opened on first use).
    static Preferences& Get(World& world);
    // The store of World::Current().
    static Preferences& Get();
    // Writes the current world's store if it changed; false (logged) on failure.
    static bool Save();

    Preferences& Store() { return prefs_; }

private:
    Preferences prefs_;
};

}  // namespace hideout
