#include "game/profile/game_prefs.h"

#include "engine/core/log.h"

namespace hideout {

GamePrefs::GamePrefs(World& world) {
    if (world.Settings().dataDir.empty()) {
        Log::Info("preferences: no data directory; settings and profile live in memory only");
        return;
    }
    prefs_.Open(world.DataPath("prefs.json"));
}

GamePrefs::~GamePrefs() {
    if (prefs_.Dirty()) prefs_.Save();
}

Preferences& GamePrefs::Get(World& world) {
    if (GamePrefs* p = world.GetSystem<GamePrefs>()) return p->prefs_;
    return world.AddSystem<GamePrefs>(world).prefs_;
}

Preferences& GamePrefs::Get() { return Get(World::Current()); }

bool GamePrefs::Save() { return Get().Save(); }

}  // namespace hideout
