#pragma once
// GameModel: what the states and mediators share about the current level play: the level number
// (which is also the build index of the level's scene), whether the play's time has run out, and
// the level's ground bounds.
//
// The level number outlives the run: it is kept in the stored preference "model" as the JSON text
// of the record ({"Level": 3}), written whenever the level changes (and by Save), read by Load
// and deleted by Remove. A record that cannot be read is logged and the game starts at level 1.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "game/alternative/core/inject.h"

namespace hideout {
class Preferences;
}

namespace hideout::alt {

class GameConfig;

class GameModel {
public:
    static constexpr std::string_view kPreferenceKey = "model";

    // Level 0.
    GameModel() = default;
    // Level 1: a model for the first start.
    explicit GameModel(const GameConfig& config);

    // The model for the next level load: the stored level, or level 1 without one. Reads the
    // current world's stored preferences.
    static std::shared_ptr<GameModel> Load(const GameConfig& config);
    static std::shared_ptr<GameModel> Load(const GameConfig& config, Preferences& store);

    int Level() const { return level_; }
    // Changes the level and stores it when it differs.
    void SetLevel(int level);
    // Raises `changed` when it is set.
    void SetChanged();
    // Stores the record under "model" (the stored preferences are written to disk).
    void Save();
    // Deletes the stored "model" and writes the stored preferences to disk.
    void Remove();

    static constexpr auto InjectFields() { return injection::Fields<GameModel>(); }

    std::function<void()> changed;
    bool isTimeOut = false;
    // The loaded level's ground: x = smallest x, y = smallest z, z = largest x, w = largest z of
    // its navigation mesh.
    vec4 levelBounds{0.0f};

private:
    int level_ = 0;
};

}  // namespace hideout::alt
