// The alternative game's scene files: any bytes as a scene. The reader reports and refuses what it
// cannot use; what it accepts is one scene kind with finite coordinates inside the limit, lists
// inside the limit and at least the units a level play needs.
#include <cmath>
#include <string_view>

#include "fuzz_temp_dir.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/level/scene_file.h"

using namespace hideout;
using alt::SceneFile;

namespace {

bool Usable(vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= SceneFile::kMaxCoordinate &&
           std::fabs(p.y) <= SceneFile::kMaxCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const alt::SceneFileResult r = SceneFile::FromText(text, "Fuzz.json", "Fuzz");
    if (!r.Ok()) {
        FUZZ_CHECK(!r.errors.empty());
        FUZZ_CHECK(!r.level && !r.start);
        return 0;
    }
    FUZZ_CHECK(!r.level != !r.start);
    if (!r.level) return 0;
    const alt::LevelSceneData& l = *r.level;
    FUZZ_CHECK(std::isfinite(l.duration) && l.duration >= 0.0f);
    FUZZ_CHECK(l.units.size() >= size_t(alt::LevelView::kUnitCount) && l.units.size() <= SceneFile::kMaxListLength);
    FUZZ_CHECK(!l.floors.empty() && l.floors.size() <= SceneFile::kMaxListLength);
    FUZZ_CHECK(l.walls.size() <= SceneFile::kMaxListLength && l.doors.size() <= SceneFile::kMaxListLength &&
               l.coins.size() <= SceneFile::kMaxListLength);
    for (const auto& a : l.floors) FUZZ_CHECK(Usable(a.min) && Usable(a.max) && a.min.x < a.max.x && a.min.y < a.max.y);
    for (const auto& w : l.walls) FUZZ_CHECK(Usable(w.from) && Usable(w.to));
    for (const auto& d : l.doors) FUZZ_CHECK(Usable(d.leaf.from) && Usable(d.leaf.to));
    for (const auto& u : l.units) FUZZ_CHECK(Usable(u.at) && std::isfinite(u.turn));
    for (const auto& c : l.coins) FUZZ_CHECK(Usable(c.at));
    return 0;
}
