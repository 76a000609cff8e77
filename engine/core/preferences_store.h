#pragma once
// PreferencesStore: the world's one stored-preferences store (prefs.json in the data directory),
// opened on first use. Every program on the world shares it, so two parts of a game that keep
// values in the stored preferences never write the file over each other. Without a data
// directory the values live in memory only. Unsaved changes are written when the world ends.
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace hideout {

class PreferencesStore final : public WorldSystem {
public:
    explicit PreferencesStore(World& world);
    ~PreferencesStore() override;
    // The store of `world` (opened on first use).
    static Preferences& Get(World& world);

private:
    Preferences prefs_;
};

}  // namespace hideout
