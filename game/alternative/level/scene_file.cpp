/*
 * Turns the JSON text of a scene file into checked scene data, or into a list of messages that
 * name the faulty fields. FromFile loads the text and passes it to FromText, which parses it,
 * checks the format and the kind, and has ReadStart or ReadLevel fill a data object. Both read
 * through a Reader, which adds each problem to the shared result and mostly lets reading go on, so
 * that one run reports many problems. Only when no error was collected does the result receive the
 * data object; warnings do not hold it back.
 */
#include "game/alternative/level/scene_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "game/alternative/level/level_view.h"

namespace hideout::alt {

using nlohmann::json;

// Tests each floor with its edges included; the y of a vec2 holds the world's z. Where floors with
// tops 0 and 0.5 overlap, the answer is 0.5.
float LevelSceneData::SurfaceAt(vec2 xz) const {
    float top = 0.0f;
    // Lets the first floor hit replace the default even when it lies lower: a lone floor with top
    // -2 gives -2, where comparing with the initial 0 alone would give 0.
    bool found = false;
    for (const SceneArea& a : floors)
        if (xz.x >= a.min.x && xz.x <= a.max.x && xz.y >= a.min.y && xz.y <= a.max.y && (!found || a.top > top)) {
            top = a.top;
            found = true;
        }
    return top;
}

namespace {

const char* KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        // JSON's integer, unsigned and floating types all end up here, as a message need not tell
        // them apart.
        default:
            return "a number";
    }
}

// Reads typed fields, collecting one message per problem with the field's path.
class Reader {
public:
    // Keeps references to both arguments, so the file name and the result must outlive the Reader.
    Reader(const std::string& file, SceneFileResult& result) : file_(file), result_(result) {}

    void Error(const std::string& path, const std::string& problem) {
        result_.errors.push_back(Str(file_, ": ", path, ": ", problem));
    }
    // Warnings go to a list of their own, which FromText does not look at when it decides whether
    // the data can be used.
    void Warning(const std::string& path, const std::string& problem) {
        result_.warnings.push_back(Str(file_, ": ", path, ": ", problem));
    }
    // Builds the field path shown in messages: "camera" and "radius" give "camera.radius", while a
    // root field has an empty path and stays just "title".
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : Str(path, ".", key);
    }
    static std::string Index(const std::string& path, size_t i) { return Str(path, "[", i, "]"); }

    // Writes `out` only on success, so a refused value leaves the default in place. The range is
    // checked on the double, before narrowing to float; with a range of 0..3600, 3600 passes and
    // 3600.5 is refused.
    bool NumberValue(const json& v, const std::string& p, float& out, float lo, float hi) {
        if (!v.is_number()) {
            Error(p, Str("expected a number, found ", KindOf(v)));
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            Error(p, Str("value ", d, " is outside ", lo, "..", hi));
            return false;
        }
        out = float(d);
        return true;
    }
    // A number under `key`; missing keeps `out` unless `required`.
    bool Number(const json& obj, std::string_view key, const std::string& path, float& out, bool required, float lo,
                float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Join(path, key), "missing (a number is required)");
            // A missing optional field counts as success, so callers can chain the result into
            // their own `ok`.
            return !required;
        }
        return NumberValue(*it, Join(path, key), out, lo, hi);
    }
    // Accepts a number by its value, not its spelling: 3.0 is read as 3, while 2.5 is reported as
    // a fraction. A missing key is no error and keeps `out`.
    bool WholeNumber(const json& obj, std::string_view key, const std::string& path, int& out, int lo, int hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string p = Join(path, key);
        // The type is tested first because get<double>() throws on a string or a list. The finite
        // test is needed as well, since an infinity equals its own floor.
        if (!it->is_number() || !std::isfinite(it->get<double>()) ||
            std::floor(it->get<double>()) != it->get<double>()) {
            Error(p, Str("expected a whole number, found ", it->is_number() ? "a fraction" : KindOf(*it)));
            return false;
        }
        const double d = it->get<double>();
        // Must come before the cast: converting a double such as 1e12 to an int that cannot hold
        // it is undefined.
        if (d < lo || d > hi) {
            Error(p, Str("value ", d, " is outside ", lo, "..", hi));
            return false;
        }
        out = int(d);
        return true;
    }
    bool Text(const json& obj, std::string_view key, const std::string& path, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Join(path, key), "missing (a string is required)");
            return !required;
        }
        if (!it->is_string()) {
            Error(Join(path, key), Str("expected a string, found ", KindOf(*it)));
            return false;
        }
        // Reached only for a string, so after a missing or mistyped field the caller still has the
        // text it passed in.
        out = it->get<std::string>();
        return true;
    }
    // [x, z]
    bool Point2(const json& v, const std::string& p, vec2& out) {
        if (!v.is_array() || v.size() != 2) {
            Error(p, Str("expected [x, z], found ", KindOf(v)));
            return false;
        }
        // Collected here first, so `out` is never left with one new and one old coordinate when
        // the second is bad.
        float c[2];
        for (size_t i = 0; i < 2; ++i)
            if (!NumberValue(v[i], Index(p, i), c[i], -SceneFile::kMaxCoordinate, SceneFile::kMaxCoordinate))
                return false;
        out = vec2(c[0], c[1]);
        return true;
    }
    // [x, y, z]
    bool Point3(const json& v, const std::string& p, vec3& out, float limit) {
        if (!v.is_array() || v.size() != 3) {
            Error(p, Str("expected [x, y, z], found ", KindOf(v)));
            return false;
        }
        float c[3];
        // The same limit holds for each axis in both directions; callers pass 1000 for a position
        // and 360 for angles.
        for (size_t i = 0; i < 3; ++i)
            if (!NumberValue(v[i], Index(p, i), c[i], -limit, limit)) return false;
        out = vec3(c[0], c[1], c[2]);
        return true;
    }
    bool Colour(const json& v, const std::string& p, Color& out) {
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        // The length is checked before s[0] is read. The cast to unsigned char matters because
        // isxdigit is undefined for negative char values.
        const bool ok = v.is_string() && (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit((unsigned char)c); });
        if (!ok) {
            Error(p, v.is_string() ? Str("\"", s, "\" is not a colour of the form #rrggbb or #rrggbbaa")
                                   : Str("expected a colour \"#rrggbb\", found ", KindOf(v)));
            return false;
        }
        // Two hex digits become a fraction of 255, and stoi cannot fail as the digits were checked
        // above. "#ff8000" gives 1.0, 128 / 255 = 0.502 and 0.0, with alpha 1.0 because there is
        // no fourth pair.
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    // The list under `key` (empty when missing and optional).
    const json* List(const json& obj, std::string_view key, bool required) {
        // Static, so the pointer returned for a missing optional list stays valid after the call.
        static const json kEmpty = json::array();
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(std::string(key), "missing (a list is required)");
            // Null means an error was recorded and the caller skips the section; an absent
            // optional list is an empty one instead, and the caller's loop simply does nothing.
            return required ? nullptr : &kEmpty;
        }
        if (!it->is_array()) {
            Error(std::string(key), Str("expected a list, found ", KindOf(*it)));
            return nullptr;
        }
        // Checked before any entry is read, so an overlong list costs one message and not one for
        // each entry.
        if (it->size() > SceneFile::kMaxListLength) {
            Error(std::string(key),
                  Str("has ", it->size(), " entries; at most ", SceneFile::kMaxListLength, " are accepted"));
            return nullptr;
        }
        // Points into the parsed document, so it is good only while that document lives unchanged.
        return &*it;
    }
    bool Object(const json& v, const std::string& p) {
        if (v.is_object()) return true;
        Error(p, Str("expected an object, found ", KindOf(v)));
        return false;
    }
    // Reports a misspelt key, which would otherwise go unnoticed because the field it was meant
    // for silently keeps its default.
    void UnknownKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Warning(Join(path, it.key()), "unknown field (ignored)");
    }

    bool Area(const json& v, const std::string& p, SceneArea& out) {
        if (!Object(v, p)) return false;
        UnknownKeys(v, p, {"min", "max", "top"});
        bool ok = true;
        for (const char* key : {"min", "max"})
            if (!v.contains(key)) {
                Error(Join(p, key), "missing (a point [x, z] is required)");
                ok = false;
            }
        // Both keys are looked for first, so that both can be reported. Going on without them is
        // not possible: operator[] on a const json object requires the key to exist.
        if (!ok) return false;
        ok = Point2(v["min"], Join(p, "min"), out.min) && Point2(v["max"], Join(p, "max"), out.max);
        // Number stands left of the &&, so `top` is checked and reported even when a corner was
        // already refused.
        ok = Number(v, "top", p, out.top, false, -100.0f, 100.0f) && ok;
        // Equality is refused too: min [0, 0] with max [5, 0] has no depth along z.
        if (ok && (out.max.x <= out.min.x || out.max.y <= out.min.y)) {
            Error(p, "max must be greater than min on both axes");
            ok = false;
        }
        return ok;
    }
    // Reads the fields that walls and doors share. `extra` names the keys the caller reads itself,
    // so that they raise no warning here; walls pass none.
    bool Slab(const json& v, const std::string& p, SceneSlab& out, std::initializer_list<std::string_view> extra) {
        if (!Object(v, p)) return false;
        std::vector<std::string_view> known{"from", "to", "height", "thickness", "base"};
        known.insert(known.end(), extra.begin(), extra.end());
        for (auto it = v.begin(); it != v.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Warning(Join(p, it.key()), "unknown field (ignored)");
        bool ok = true;
        for (const char* key : {"from", "to"})
            if (!v.contains(key)) {
                Error(Join(p, key), "missing (a point [x, z] is required)");
                ok = false;
            }
        if (!ok) return false;
        ok = Point2(v["from"], Join(p, "from"), out.from) && Point2(v["to"], Join(p, "to"), out.to);
        // As with the two below, the call comes before `&& ok`, so height, thickness and base are
        // each checked whatever failed earlier.
        ok = Number(v, "height", p, out.height, false, 0.05f, 50.0f) && ok;
        ok = Number(v, "thickness", p, out.thickness, false, 0.02f, 10.0f) && ok;
        ok = Number(v, "base", p, out.base, false, -100.0f, 100.0f) && ok;
        // The segment gives the slab its direction, so it needs a real length: from [0, 0] to
        // [0.03, 0] is 0.03 long and is refused.
        if (ok && glm::length(out.to - out.from) < 0.05f) {
            Error(p, "from and to are the same point");
            ok = false;
        }
        return ok;
    }

private:
    const std::string& file_;
    SceneFileResult& result_;
};

// Uses the same edge-inclusive test as SurfaceAt, so a point accepted here also gets its height
// from a floor there.
bool OverFloor(const LevelSceneData& level, vec2 p) {
    for (const SceneArea& a : level.floors)
        if (p.x >= a.min.x && p.x <= a.max.x && p.y >= a.min.y && p.y <= a.max.y) return true;
    return false;
}

// Every field is optional and keeps the default from StartSceneData when absent. The return values
// can be ignored, because each failure is already in the result, and FromText then withholds the
// whole object.
void ReadStart(Reader& r, const json& doc, StartSceneData& start) {
    // "format" and "kind" are read by FromText and "comment" by nobody; they are listed so that
    // they raise no warning.
    r.UnknownKeys(doc, "", {"format", "kind", "comment", "title", "camera", "background", "light"});
    r.Text(doc, "title", "", start.title, false);
    // A camera of the wrong type gets one error from Object and its fields are skipped, while the
    // rest of the document is still read.
    if (auto it = doc.find("camera"); it != doc.end() && r.Object(*it, "camera")) {
        r.UnknownKeys(*it, "camera", {"position", "rotation", "zoomDuration", "lerpFactor", "radius"});
        if (it->contains("position")) r.Point3((*it)["position"], "camera.position", start.cameraPosition, 1000.0f);
        if (it->contains("rotation")) r.Point3((*it)["rotation"], "camera.rotation", start.cameraRotation, 360.0f);
        r.Number(*it, "zoomDuration", "camera", start.zoomDuration, false, 0.0f, 10.0f);
        r.Number(*it, "lerpFactor", "camera", start.cameraLerpFactor, false, 0.01f, 1.0f);
        r.Number(*it, "radius", "camera", start.cameraRadius, false, 1.0f, 1000.0f);
    }
    if (auto it = doc.find("background"); it != doc.end()) r.Colour(*it, "background", start.background);
    if (auto it = doc.find("light"); it != doc.end() && r.Object(*it, "light")) {
        r.UnknownKeys(*it, "light", {"rotation"});
        if (it->contains("rotation")) r.Point3((*it)["rotation"], "light.rotation", start.lightRotation, 360.0f);
    }
}

// Floors are read before the closing checks, which need them to place units and coins. A refused
// floor is left out of the list, so anything standing only on it is reported as well.
void ReadLevel(Reader& r, const json& doc, LevelSceneData& level) {
    r.UnknownKeys(doc, "",
                  {"format", "kind", "comment", "duration", "colours", "floors", "walls", "doors", "units", "coins",
                   "behaviours"});
    // The one number a level has to give; the other numbers fall back to defaults.
    r.Number(doc, "duration", "", level.duration, true, 0.0f, 3600.0f);
    if (auto it = doc.find("colours"); it != doc.end() && r.Object(*it, "colours")) {
        r.UnknownKeys(*it, "colours", {"floor", "wall", "door", "ground"});
        // Pairs each key with the member it fills, so a new colour needs a row here and its key in
        // the list of known ones above.
        const std::pair<const char*, Color*> colours[] = {{"floor", &level.floorColour},
                                                          {"wall", &level.wallColour},
                                                          {"door", &level.doorColour},
                                                          {"ground", &level.groundColour}};
        for (auto [key, out] : colours)
            if (it->contains(key)) r.Colour((*it)[key], Str("colours.", key), *out);
    }
    if (auto it = doc.find("behaviours"); it != doc.end() && r.Object(*it, "behaviours")) {
        r.UnknownKeys(*it, "behaviours", {"seeker", "hider"});
        const std::pair<const char*, std::string*> graphs[] = {{"seeker", &level.seekerBehaviour},
                                                               {"hider", &level.hiderBehaviour}};
        for (auto [key, out] : graphs) {
            // Starts from the default, so an absent key goes through the checks below with the
            // default path and ends up storing it again.
            std::string file = *out;
            if (!r.Text(*it, key, "behaviours", file, false)) continue;
            const std::filesystem::path path(file);
            // The path is examined part by part, so "behaviours/fast.json" passes and
            // "a/../b.json" does not, though both end in .json. The default stays in place when
            // the path is refused.
            if (file.empty() || path.is_absolute() || path.extension() != ".json" ||
                std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; }))
                r.Error(Str("behaviours.", key), Str("\"", file, "\" is not a .json file inside the scenes' folder"));
            else
                *out = file;
        }
    }
    if (const json* floors = r.List(doc, "floors", true)) {
        // An empty list passes List, which checks only the type and the length limit, so it needs
        // an error of its own.
        if (floors->empty()) r.Error("floors", "is empty; at least one floor is required");
        for (size_t i = 0; i < floors->size(); ++i) {
            SceneArea a;
            if (r.Area((*floors)[i], Reader::Index("floors", i), a)) level.floors.push_back(a);
        }
    }
    if (const json* walls = r.List(doc, "walls", false))
        for (size_t i = 0; i < walls->size(); ++i) {
            SceneSlab s;
            if (r.Slab((*walls)[i], Reader::Index("walls", i), s, {})) level.walls.push_back(s);
        }
    if (const json* doors = r.List(doc, "doors", false))
        for (size_t i = 0; i < doors->size(); ++i) {
            const std::string p = Reader::Index("doors", i);
            SceneDoor d;
            // Doors have their own defaults, lower and thinner than the 2.0 and 0.3 of a wall.
            // They are set before Slab runs, because Slab overwrites only the fields the file
            // gives.
            d.leaf.height = 1.8f;
            d.leaf.thickness = 0.12f;
            bool ok = r.Slab((*doors)[i], p, d.leaf, {"angleOffset", "lerpFactor", "speedFading"});
            // The door's own fields are not checked once the leaf is refused, so its messages then
            // cover the slab alone.
            if (!ok) continue;
            const json& v = (*doors)[i];
            ok = r.Number(v, "angleOffset", p, d.angleOffset, false, -90.0f, 90.0f) && ok;
            ok = r.Number(v, "lerpFactor", p, d.lerpFactor, false, 0.1f, 100.0f) && ok;
            ok = r.Number(v, "speedFading", p, d.speedFading, false, 0.0f, 1.0f) && ok;
            // Units walk through the gap the door stands in; narrower than this, the navigation
            // mesh (0.2 m from every wall) closes it.
            if (ok && glm::length(d.leaf.to - d.leaf.from) < 0.6f) {
                // With that margin of 0.2 on both sides, a door 0.6 wide leaves 0.6 - 2 * 0.2 =
                // 0.2 for the mesh, while one 0.4 wide would leave nothing.
                r.Error(p, "the door is narrower than 0.6 units; units could not pass it");
                ok = false;
            }
            if (ok) level.doors.push_back(d);
        }
    if (const json* units = r.List(doc, "units", true)) {
        for (size_t i = 0; i < units->size(); ++i) {
            const std::string p = Reader::Index("units", i);
            const json& v = (*units)[i];
            // Skipping an entry shifts the ones after it, and a unit's index decides its role.
            // That cannot reach a finished level, since each skip comes with an error and FromText
            // then discards the data.
            if (!r.Object(v, p)) continue;
            r.UnknownKeys(v, p, {"at", "turn"});
            SceneUnit u;
            if (!v.contains("at")) {
                r.Error(Reader::Join(p, "at"), "missing (a point [x, z] is required)");
                continue;
            }
            if (r.Point2(v["at"], Reader::Join(p, "at"), u.at) &&
                r.Number(v, "turn", p, u.turn, false, -360.0f, 360.0f))
                level.units.push_back(u);
        }
        // Counts the entries in the file, not the accepted ones: seven units of which one is
        // malformed give the error for that unit, without a second one about too few.
        if (units->size() < size_t(LevelView::kUnitCount))
            r.Error("units", Str("has ", units->size(), " units; at least ", LevelView::kUnitCount,
                                 " are required (the seeker, the player's hider and five hiders)"));
    }
    if (const json* coins = r.List(doc, "coins", false))
        for (size_t i = 0; i < coins->size(); ++i) {
            const std::string p = Reader::Index("coins", i);
            const json& v = (*coins)[i];
            if (!r.Object(v, p)) continue;
            r.UnknownKeys(v, p, {"at", "value"});
            SceneCoin c;
            if (!v.contains("at")) {
                r.Error(Reader::Join(p, "at"), "missing (a point [x, z] is required)");
                continue;
            }
            // Both are read, so that both problems are reported.
            const bool at = r.Point2(v["at"], Reader::Join(p, "at"), c.at);
            // A coin without a value keeps the 1 from SceneCoin; 0 and negative values are
            // refused.
            const bool value = r.WholeNumber(v, "value", p, c.value, 1, 1000);
            if (at && value) level.coins.push_back(c);
        }
    // Units and coins stand on the floor.
    for (size_t i = 0; i < level.units.size(); ++i)
        if (!OverFloor(level, level.units[i].at))
            r.Error(Str("units[", i, "].at"),
                    Str("point (", level.units[i].at.x, ", ", level.units[i].at.y, ") is outside every floor"));
    // Runs over the accepted coins only, so a coin whose point could not be read is not reported a
    // second time here.
    for (size_t i = 0; i < level.coins.size(); ++i)
        if (!OverFloor(level, level.coins[i].at))
            r.Error(Str("coins[", i, "].at"),
                    Str("point (", level.coins[i].at.x, ", ", level.coins[i].at.y, ") is outside every floor"));
}

}  // namespace

// Drops the folder and the last extension only: "levels/Courtyard.json" gives "Courtyard", and
// "A.b.json" gives "A.b".
std::string SceneFile::SceneNameOf(std::string_view path) {
    return std::filesystem::path(std::string(path)).stem().string();
}

SceneFileResult SceneFile::FromText(std::string_view text, const std::string& file, const std::string& name) {
    SceneFileResult result;
    Reader r(file, result);
    // Comes before the parse, so an oversized text is turned away without being parsed.
    if (text.size() > kMaxFileBytes) {
        r.Error("file", Str("is ", text.size(), " bytes; at most ", kMaxFileBytes, " are accepted"));
        return result;
    }
    json doc;
    std::string why;
    if (!BoundedJson::Parse(text, JsonLimits{kMaxFileBytes, kMaxDepth}, doc, &why)) {
        r.Error("file", Str("is not valid JSON (", why, ")"));
        return result;
    }
    // The lookups that follow expect an object at the root, so nothing more can be read from a
    // list or a bare value.
    if (!r.Object(doc, "file")) return result;
    // A file without the field is taken as format 1. Another number is an error, but reading goes
    // on so that the remaining problems are reported too.
    int format = 1;
    if (r.WholeNumber(doc, "format", "", format, 1, 1000) && format != 1)
        r.Error("format", Str("format ", format, " is not known; this build reads format 1"));
    std::string kind;
    // Without a kind there is no telling which fields to expect, so reading stops here.
    if (!r.Text(doc, "kind", "", kind, true)) return result;
    if (kind == "start") {
        auto start = std::make_shared<StartSceneData>();
        start->file = file;
        start->name = name;
        ReadStart(r, doc, *start);
        // One error anywhere, even in the format, leaves `start` null; the level branch follows
        // the same rule.
        if (result.errors.empty()) result.start = start;
    } else if (kind == "level") {
        auto level = std::make_shared<LevelSceneData>();
        level->file = file;
        level->name = name;
        ReadLevel(r, doc, *level);
        if (result.errors.empty()) result.level = level;
    } else {
        r.Error("kind", Str("\"", kind, "\" is not a scene kind (\"start\" or \"level\")"));
    }
    return result;
}

SceneFileResult SceneFile::FromFile(const std::string& path) {
    // Messages carry the bare file name; the full path appears only in the error for a file that
    // cannot be read.
    const std::string file = std::filesystem::path(path).filename().string();
    // The size limit is passed to the read as well, and FromText checks it again because it can
    // also be called with text from elsewhere.
    const TextFile text = ReadTextFile(path, kMaxFileBytes);
    if (!text.Ok()) {
        SceneFileResult result;
        result.errors.push_back(Str(file, ": file: cannot be read (", path, ": ", text.error, ")"));
        return result;
    }
    return FromText(text.text, file, SceneNameOf(path));
}

}  // namespace hideout::alt
