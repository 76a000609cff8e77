// The alternative game's scene files: any bytes as a scene. The reader reports and refuses what
// it cannot use; a scene it accepts keeps to its documented limits (a level's seven units and
// more on its floors, lists and coordinates within bounds, values in their ranges).
#include <cmath>
#include <string_view>

#include "fuzz_temp_dir.h"
#include "game/alternative/level/scene_file.h"

using namespace hideout;
using alt::SceneFile;

namespace {

// Feeds each input to SceneFile::FromText and aborts through FUZZ_CHECK when the result breaks a
// limit. A refused input ends early; an accepted one goes either through the start-scene branch,
// which returns, or on to the level checks after it. The vector overloads of Usable rest on the
// float one, so a point passes only if each coordinate is finite and at most kMaxCoordinate in
// size.
bool Usable(float v) { return std::isfinite(v) && std::fabs(v) <= SceneFile::kMaxCoordinate; }
bool Usable(vec2 p) { return Usable(p.x) && Usable(p.y); }
bool Usable(vec3 p) { return Usable(p.x) && Usable(p.y) && Usable(p.z); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminator and may hold zero bytes, so the length travels with the pointer;
    // nothing is copied.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const alt::SceneFileResult r = SceneFile::FromText(text, "Fuzz.json", "Fuzz");
    if (!r.Ok()) {
        FUZZ_CHECK(!r.errors.empty() || (!r.level && !r.start));
        return 0;
    }
    FUZZ_CHECK(!(r.level && r.start));
    if (const alt::StartSceneData* s = r.start.get()) {
        FUZZ_CHECK(Usable(s->cameraPosition) && Usable(s->cameraRotation));
        // Comparisons with NaN are false, so these ranges need no separate isfinite: a NaN
        // zoomDuration already fails at >= 0.
        FUZZ_CHECK(s->zoomDuration >= 0.0f && s->zoomDuration <= 10.0f);
        FUZZ_CHECK(s->cameraLerpFactor >= 0.01f && s->cameraLerpFactor <= 1.0f);
        FUZZ_CHECK(s->cameraRadius >= 1.0f && s->cameraRadius <= 1000.0f);
        return 0;
    }
    const alt::LevelSceneData& l = *r.level;
    FUZZ_CHECK(std::isfinite(l.duration) && l.duration >= 0.0f && l.duration <= 3600.0f);
    FUZZ_CHECK(!l.floors.empty() && l.units.size() >= 7);
    for (size_t n : {l.floors.size(), l.walls.size(), l.doors.size(), l.units.size(), l.coins.size()})
        FUZZ_CHECK(n <= SceneFile::kMaxListLength);
    for (const auto& f : l.floors) FUZZ_CHECK(Usable(f.min) && Usable(f.max) && Usable(f.top));
    // Height and thickness need only be finite; kMaxCoordinate is not applied to them.
    for (const auto& w : l.walls)
        FUZZ_CHECK(Usable(w.from) && Usable(w.to) && Usable(w.base) && std::isfinite(w.height) &&
                   std::isfinite(w.thickness));
    for (const auto& d : l.doors) {
        FUZZ_CHECK(Usable(d.leaf.from) && Usable(d.leaf.to));
        FUZZ_CHECK(d.angleOffset >= -90.0f && d.angleOffset <= 90.0f);
        FUZZ_CHECK(d.lerpFactor >= 0.1f && d.lerpFactor <= 100.0f);
        FUZZ_CHECK(d.speedFading >= 0.0f && d.speedFading <= 1.0f);
    }
    // A turn has no range here: 720 passes, infinity does not.
    for (const auto& u : l.units) FUZZ_CHECK(Usable(u.at) && std::isfinite(u.turn));
    for (const auto& c : l.coins) FUZZ_CHECK(Usable(c.at) && c.value >= 1 && c.value <= 1000);
    return 0;
}
