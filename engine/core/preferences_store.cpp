/*
 * Get creates the store as a world system on the first request, and its constructor opens the
 * file, so later callers share one Preferences object.
 */
#include "engine/core/preferences_store.h"

#include "engine/core/log.h"

namespace hideout {

PreferencesStore::PreferencesStore(World& world) {
    if (world.Settings().dataDir.empty()) {
        Log::Info("preferences: no data directory; settings and profile live in memory only");
        // Skipping Open leaves prefs_ with its default empty object.
        return;
    }
    prefs_.Open(world.DataPath("prefs.json"));
}

PreferencesStore::~PreferencesStore() {
    if (prefs_.Dirty()) prefs_.Save();
}

Preferences& PreferencesStore::Get(World& world) {
    if (PreferencesStore* p = world.GetSystem<PreferencesStore>()) return p->prefs_;
    return world.AddSystem<PreferencesStore>(world).prefs_;
}

}  // namespace hideout
