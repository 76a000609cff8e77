/*
 * Carries the level number from one run to the next through the stored preferences. `Load` builds
 * a level 1 model and then puts the stored level over it; `SetLevel` writes a changed level back
 * through `Save`. Without a current world there is no store: loading gives level 1, and saving and
 * removing do nothing.
 */
#include "game/alternative/config/game_model.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/preferences_store.h"
#include "engine/core/world.h"
#include "game/alternative/config/game_config.h"
#include "game/alternative/core/log.h"
#include "game/util/action_extensions.h"

namespace hideout::alt {
namespace {

std::string Record(int level) { return nlohmann::json{{"Level", level}}.dump(); }

Preferences* CurrentStore() {
    if (!World::HasCurrent()) return nullptr;
    return &PreferencesStore::Get(World::Current());
}

}  // namespace

GameModel::GameModel(const GameConfig&) : level_(1) {}

std::shared_ptr<GameModel> GameModel::Load(const GameConfig& config) {
    if (Preferences* store = CurrentStore()) return Load(config, *store);
    return std::make_shared<GameModel>(config);
}

std::shared_ptr<GameModel> GameModel::Load(const GameConfig& config, Preferences& store) {
    auto model = std::make_shared<GameModel>(config);
    if (!store.HasKey(kPreferenceKey)) return model;
    const std::string text = store.GetString(kPreferenceKey);
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    const auto record = nlohmann::json::parse(text, nullptr, false);
    const auto level = record.is_object() ? record.find("Level") : record.end();
    // The order matters: `level` is dereferenced only once it is known to exist. 3.5 and "3" are
    // refused as non-integers, 2147483648 as too large for an int; zero and negative levels pass.
    if (!record.is_object() || level == record.end() || !level->is_number_integer() ||
        level->get<int64_t>() < INT32_MIN || level->get<int64_t>() > INT32_MAX) {
        Log::Warning(Str("GameModel: the stored \"model\" (", text.substr(0, 80),
                         ") has no whole-number \"Level\"; starting at level 1"));
        // Written over at once, so the damaged record is reported once and not at every start.
        store.SetString(kPreferenceKey, Record(model->level_));
        store.Save();
        return model;
    }
    model->level_ = int(level->get<int64_t>());
    return model;
}

void GameModel::SetLevel(int level) {
    // An unchanged level costs no disk write. `changed` is not raised here; that takes a call to
    // `SetChanged`.
    if (level == level_) return;
    level_ = level;
    Save();
}

void GameModel::SetChanged() { ActionExtensions::SafeInvoke(changed); }

void GameModel::Save() {
    Preferences* store = CurrentStore();
    if (!store) return;
    store->SetString(kPreferenceKey, Record(level_));
    store->Save();
}

void GameModel::Remove() {
    Preferences* store = CurrentStore();
    if (!store) return;
    // `level_` keeps its value, so a later `Save` stores it again.
    store->DeleteKey(kPreferenceKey);
    store->Save();
}

}  // namespace hideout::alt
