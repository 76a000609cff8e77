// Level files: any bytes as a level. The loader reports and refuses what it cannot use; what it
// accepts stays inside its documented limits, its paint textures inside the memory budget.
#include <cmath>
#include <string_view>

#include "fuzz_temp_dir.h"
#include "game/flow/level_template_loader.h"

using namespace hideout;

// Runs each input through LevelTemplateLoader::FromText and aborts on the first check that fails.
// A refusal must carry at least one error and ends the work on that input; only an accepted result
// is dereferenced, and its points, numbers, paint total and list lengths are then checked.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelLoadResult r = LevelTemplateLoader::FromText(text, "level_fuzz.json", true);
    if (!r.Ok()) {
        FUZZ_CHECK(!r.errors.empty());
        return 0;
    }
    const LevelData& l = *r.level;
    auto usable = [](vec3 p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
               std::fabs(p.x) <= LevelTemplateLoader::kMaxCoordinate &&
               std::fabs(p.y) <= LevelTemplateLoader::kMaxCoordinate &&
               std::fabs(p.z) <= LevelTemplateLoader::kMaxCoordinate;
    };
    FUZZ_CHECK(l.hidingPoints.size() >= 3 && l.hidingPoints.size() <= LevelTemplateLoader::kMaxListLength);
    for (const vec3& p : l.hidingPoints) FUZZ_CHECK(usable(p));
    FUZZ_CHECK(usable(l.startCentre));
    FUZZ_CHECK(std::isfinite(l.duration) && std::isfinite(l.offsetY) && std::isfinite(l.startRadius));
    // The budget covers the sum over the paintables, not each one: two textures at 60% of it would
    // fit singly but fail together. The sum is 64-bit so that large byte counts do not wrap.
    uint64_t paint = 0;
    for (const LevelPaintable& p : l.paintables) paint += LevelTemplateLoader::PaintTextureBytes(p.textureSize);
    FUZZ_CHECK(paint <= LevelTemplateLoader::kMaxPaintTextureBytes);
    // Only an upper bound: these lists may be empty, unlike hidingPoints, which needs three
    // entries.
    for (size_t n : {l.floors.size(), l.water.size(), l.walls.size(), l.doors.size(), l.coins.size(), l.gates.size(),
                     l.boosters.size(), l.puddles.size()})
        FUZZ_CHECK(n <= LevelTemplateLoader::kMaxListLength);
    return 0;
}
