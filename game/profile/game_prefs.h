#pragma once
// GamePrefs: the game's stored preferences, which are the world's one store (the engine's
// PreferencesStore: prefs.json in the data directory). Everything the game persists goes through
// it: the profile ("user_data"), the settings switches ("music", "sound", "vibrate"), the revenue
// accumulators and the remote-value cache. Callers write values and call Save() (atomic) when the
// change must survive a crash.
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace hideout {

class GamePrefs {
public:
    // The store of `world` (opened on first use).
    static Preferences& Get(World& world);
    // The store of World::Current().
    static Preferences& Get();
    // Writes the current world's store if it changed; false (logged) on failure.
    static bool Save();
};

}  // namespace hideout
