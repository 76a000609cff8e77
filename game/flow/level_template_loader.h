#pragma once
// Reads level files (docs/levels.md), validates them and turns valid ones into templates whose
// instantiation builds the level hierarchy. A bad file is reported (file and field named) and
// left out; nothing here throws or loops on bad data.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "game/flow/level_data.h"

namespace hideout {

struct LevelLoadResult {
    std::shared_ptr<LevelData> level;  // null when the file is not usable
    std::vector<std::string> errors;   // "file: field: problem"
    std::vector<std::string> warnings;
    bool Ok() const { return level != nullptr; }
};

class LevelTemplateLoader {
public:
    // Largest accepted level file, in bytes.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    // Largest accepted coordinate magnitude, in units.
    static constexpr float kMaxCoordinate = 1000.0f;
    // Longest accepted list (hiding points, walls, coins...).
    static constexpr size_t kMaxListLength = 4096;
    // Deepest accepted nesting of lists and objects (a level needs three).
    static constexpr int kMaxDepth = 32;
    // [bytes] the paint textures of one level's paintable panels may take together.
    static constexpr uint64_t kMaxPaintTextureBytes = uint64_t(64) << 20;
    // [bytes] of the three RGBA textures of one panel of side `textureSize`.
    static constexpr uint64_t PaintTextureBytes(int textureSize) {
        return uint64_t(3) * 4 * uint64_t(textureSize) * uint64_t(textureSize);
    }

    // Validates a parsed document. `file` names the source in the messages. Errors and warnings
    // are also written to the log unless `quiet`.
    static LevelLoadResult FromJson(const nlohmann::json& doc, const std::string& file, bool quiet = false);
    static LevelLoadResult FromText(std::string_view text, const std::string& file, bool quiet = false);
    static LevelLoadResult FromFile(const std::string& path, bool quiet = false);

    // The levels of `dir` in catalogue order ("catalogue.json": {"levels": ["level_01.json", ...]});
    // without a catalogue, every level_*.json in name order. Unusable levels are left out with a
    // logged message.
    static std::vector<std::shared_ptr<LevelData>> LoadCatalogue(const std::string& dir);

    // A template whose builder makes the level hierarchy (see LevelBuilder). `data` holds the
    // level's name, file, duration, minHiderSeekCount and offsetY for inspection.
    static Template MakeTemplate(std::shared_ptr<const LevelData> level);
};

}  // namespace hideout
