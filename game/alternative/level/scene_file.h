#pragma once
// Reads and validates the alternative game's scene files (docs/alternative.md). Every problem of a
// file is reported at once, naming the file and the field ("Barn.json: units[2].at: ..."); a file
// with an error gives no data, and nothing here throws or loops on bad input.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/alternative/level/scene_data.h"

namespace hideout::alt {

struct SceneFileResult {
    std::shared_ptr<const LevelSceneData> level;  // a level scene that passed
    std::shared_ptr<const StartSceneData> start;  // a start scene that passed
    std::vector<std::string> errors;              // "file: field: problem"
    std::vector<std::string> warnings;
    bool Ok() const { return errors.empty() && (level || start); }
};

class SceneFile {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr float kMaxCoordinate = 1000.0f;
    static constexpr size_t kMaxListLength = 4096;

    // `file` names the source in the messages; `name` becomes the scene's name.
    static SceneFileResult FromText(std::string_view text, const std::string& file, const std::string& name);
    // Reads the file; the scene's name is the file's name without folder and extension.
    static SceneFileResult FromFile(const std::string& path);
    // "levels/Barn.json" -> "Barn".
    static std::string SceneNameOf(std::string_view path);
};

}  // namespace hideout::alt
