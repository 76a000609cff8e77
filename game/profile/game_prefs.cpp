/*
 * Routes preference access to the engine's per-world store; the calls without a world use
 * World::Current().
 */
#include "game/profile/game_prefs.h"

#include "engine/core/preferences_store.h"

namespace hideout {

Preferences& GamePrefs::Get(World& world) { return PreferencesStore::Get(world); }

Preferences& GamePrefs::Get() { return Get(World::Current()); }

bool GamePrefs::Save() { return Get().Save(); }

}  // namespace hideout
