/*
 * Turns level JSON into LevelData and wraps it as a Template. LoadCatalogue picks file names and
 * hands each to FromFile, which reads the text for FromText, which parses it for FromJson, where
 * the fields are checked. A Reader carries the shared LevelLoadResult through the read helpers, so
 * problems pile up there while reading goes on, and one error is enough to withhold the level.
 * Floors and water must be read before anything placed on them, because heights and ground checks
 * look those areas up in the half-filled LevelData. MakeTemplate defers building to the template's
 * build function.
 */
#include "game/flow/level_template_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "game/flow/level_builder.h"

namespace hideout {

using nlohmann::json;

// Finds the area that holds a point given as world x and z, the latter in xz.y. Edges count as
// inside, so where two floors share an edge the earlier one in the list wins. Null means that
// neither floor nor water lies there. The pointer goes into the floors or water vector and is
// invalid once that vector reallocates.
const LevelArea* LevelData::AreaUnder(vec2 xz) const {
    auto inside = [&](const LevelArea& a) {
        return xz.x >= a.min.x && xz.x <= a.max.x && xz.y >= a.min.y && xz.y <= a.max.y;
    };
    // Floors win over water where they overlap: a jetty over a pool is walked on.
    for (const auto& a : floors)
        if (inside(a)) return &a;
    for (const auto& a : water)
        if (inside(a)) return &a;
    return nullptr;
}

// Outside every area the height is 0, which looks just like a floor whose top is 0; OnGround is
// the check that tells the two apart.
float LevelData::SurfaceHeight(vec2 xz) const {
    const LevelArea* a = AreaUnder(xz);
    return a ? a->top : 0.0f;
}

namespace {

// Reads typed fields out of the document, collecting one message per problem with the field's
// path, so that a level author sees every mistake of a file at once.
class Reader {
public:
    Reader(const std::string& file, LevelLoadResult& result) : file_(file), result_(result) {}

    // Only records the problem; the caller still has to return false or clear its own flag. A
    // message reads like "a.json: start: expected an object, found a list".
    void Error(const std::string& path, const std::string& problem) {
        result_.errors.push_back(Str(file_, ": ", path, ": ", problem));
    }
    void Warning(const std::string& path, const std::string& problem) {
        result_.warnings.push_back(Str(file_, ": ", path, ": ", problem));
    }

    // Top-level fields have an empty path and get no leading dot: "" and "name" give "name", while
    // "start" and "radius" give "start.radius".
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : Str(path, ".", key);
    }
    // Counts from 0, so the third coin is "coins[2]".
    static std::string Index(const std::string& path, size_t i) { return Str(path, "[", i, "]"); }

    // A finite number within [lo, hi]. Missing: `out` keeps its default unless `required`.
    bool Number(const json& obj, std::string_view key, const std::string& path, float& out, bool required, float lo,
                float hi) {
        const std::string p = Join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(p, "missing (a number is required)");
            return !required;
        }
        return NumberValue(*it, p, out, lo, hi);
    }

    // Tests type, finiteness and range in that order and writes `out` last, so a rejected value
    // leaves the default in place. The range is tested on the double, before it is narrowed to
    // float.
    bool NumberValue(const json& v, const std::string& p, float& out, float lo, float hi) {
        if (!v.is_number()) {
            Error(p, Str("expected a number, found ", TypeName(v)));
            return false;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d)) {
            Error(p, "is not a finite number");
            return false;
        }
        if (d < lo || d > hi) {
            Error(p, Str("value ", d, " is outside ", lo, "..", hi));
            return false;
        }
        out = float(d);
        return true;
    }

    // An optional whole number: a missing key succeeds and leaves `out` alone. 3.0 is accepted
    // like 3, while 3.5 is reported as a fraction. The limits are tested on the double, so int(d)
    // only converts values already known to fit.
    bool Integer(const json& obj, std::string_view key, const std::string& path, int& out, int lo, int hi) {
        const std::string p = Join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer() && !(it->is_number_float() && std::isfinite(it->get<double>()) &&
                                          std::floor(it->get<double>()) == it->get<double>())) {
            Error(p, Str("expected a whole number, found ", it->is_number() ? "a fraction" : TypeName(*it)));
            return false;
        }
        const double d = it->get<double>();
        if (d < lo || d > hi) {
            Error(p, Str("value ", d, " is outside ", lo, "..", hi));
            return false;
        }
        out = int(d);
        return true;
    }

    // An optional string that is missing succeeds and keeps `out`. An empty string counts as
    // present, which is why MakeTemplate tests the level's name before using it.
    bool String(const json& obj, std::string_view key, const std::string& path, std::string& out, bool required) {
        const std::string p = Join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(p, "missing (a string is required)");
            return !required;
        }
        if (!it->is_string()) {
            Error(p, Str("expected a string, found ", TypeName(*it)));
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // [x, z] or [x, y, z]. `hasY` tells which one it was.
    bool Point(const json& v, const std::string& p, vec3& out, bool& hasY) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
            Error(p, Str("expected [x, z] or [x, y, z], found ", TypeName(v)));
            return false;
        }
        // The numbers are gathered in file order, so with two entries c[1] is z and not y: [3, 5]
        // becomes (3, 0, 5) with hasY false, and [3, 1, 5] becomes (3, 1, 5) with hasY true. In
        // the first case the 0 is a placeholder that the callers replace with the surface height.
        float c[3] = {0, 0, 0};
        for (size_t i = 0; i < v.size(); ++i)
            if (!NumberValue(v[i], Index(p, i), c[i], -LevelTemplateLoader::kMaxCoordinate,
                             LevelTemplateLoader::kMaxCoordinate))
                return false;
        hasY = v.size() == 3;
        out = hasY ? vec3(c[0], c[1], c[2]) : vec3(c[0], 0.0f, c[1]);
        return true;
    }

    // A point on the ground plane: the second number is world z, although it is held in out.y.
    // `out` stays untouched unless both numbers are good.
    bool Point2(const json& v, const std::string& p, vec2& out) {
        if (!v.is_array() || v.size() != 2) {
            Error(p, Str("expected [x, z], found ", TypeName(v)));
            return false;
        }
        float c[2];
        for (size_t i = 0; i < 2; ++i)
            if (!NumberValue(v[i], Index(p, i), c[i], -LevelTemplateLoader::kMaxCoordinate,
                             LevelTemplateLoader::kMaxCoordinate))
                return false;
        out = vec2(c[0], c[1]);
        return true;
    }

    // "#rrggbb" or "#rrggbbaa".
    bool Colour(const json& v, const std::string& p, Color& out) {
        if (!v.is_string()) {
            Error(p, Str("expected a colour \"#rrggbb\", found ", TypeName(v)));
            return false;
        }
        const std::string s = v.get<std::string>();
        // std::stoi below would throw on text that does not start with a hex digit, so every digit
        // is tested first. The cast to unsigned char is needed because isxdigit is undefined for
        // negative values, which a non-ASCII byte can be as a plain char.
        const bool shapeOk =
            (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit((unsigned char)ch); });
        if (!shapeOk) {
            Error(p, Str("\"", s, "\" is not a colour of the form #rrggbb or #rrggbbaa"));
            return false;
        }
        // Turns the two hex digits at `at` into 0..1: "#ff8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0, with alpha 1 because the text has 7 characters and not 9.
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }

    // The array under `key` (empty when missing and optional). False when present but unusable.
    bool List(const json& obj, std::string_view key, bool required, const json*& out) {
        // The shared empty array lets a caller loop over a missing optional list without a null
        // test. For a usable list `out` points into `obj`, so the document must outlive its use.
        static const json kEmpty = json::array();
        out = &kEmpty;
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(std::string(key), "missing (a list is required)");
            return !required;
        }
        if (!it->is_array()) {
            Error(std::string(key), Str("expected a list, found ", TypeName(*it)));
            return false;
        }
        // Tested before any entry is read, so an oversized list costs one message and not one per
        // entry.
        if (it->size() > LevelTemplateLoader::kMaxListLength) {
            Error(std::string(key),
                  Str("has ", it->size(), " entries; at most ", LevelTemplateLoader::kMaxListLength, " are accepted"));
            return false;
        }
        out = &*it;
        return true;
    }

    bool Object(const json& v, const std::string& p) {
        if (!v.is_object()) {
            Error(p, Str("expected an object, found ", TypeName(v)));
            return false;
        }
        return true;
    }

    // Adds warnings only, so a level with extra keys still loads. This is how a misspelt optional
    // key gets noticed, since its field otherwise just keeps the default.
    void UnknownKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Warning(Join(path, it.key()), "unknown field (ignored)");
    }

    // The article is part of the text because the messages put it straight after "found".
    static const char* TypeName(const json& v) {
        switch (v.type()) {
            case json::value_t::null:
                return "null";
            case json::value_t::boolean:
                return "a boolean";
            case json::value_t::string:
                return "a string";
            case json::value_t::array:
                return "a list";
            case json::value_t::object:
                return "an object";
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
            case json::value_t::number_float:
                return "a number";
            default:
                return "something else";
        }
    }

private:
    // Both are references, so the file name and the result must outlive the Reader. In FromJson
    // they do: one is a parameter, the other a local declared before it.
    const std::string& file_;
    LevelLoadResult& result_;
};

// Works in stages: missing corners first, then malformed values, then the order of the corners.
// Each stage reports all it finds before the function gives up, and out.min and out.max are set
// only when everything held.
bool ReadArea(Reader& r, const json& v, const std::string& p, LevelArea& out) {
    if (!r.Object(v, p)) return false;
    bool ok = true;
    auto mn = v.find("min"), mx = v.find("max");
    if (mn == v.end()) r.Error(Reader::Join(p, "min"), "missing ([x, z] is required)"), ok = false;
    if (mx == v.end()) r.Error(Reader::Join(p, "max"), "missing ([x, z] is required)"), ok = false;
    if (!ok) return false;
    vec2 a, b;
    // A plain & runs both calls, so two bad corners give two messages; && would stop at the first.
    // The iterators may be dereferenced here only because the missing case has already returned.
    ok = r.Point2(*mn, Reader::Join(p, "min"), a) & r.Point2(*mx, Reader::Join(p, "max"), b);
    ok &= r.Number(v, "top", p, out.top, false, -LevelTemplateLoader::kMaxCoordinate,
                   LevelTemplateLoader::kMaxCoordinate);
    if (!ok) return false;
    // Strict on both axes, so an accepted area has a positive width and depth: min [0, 0] with max
    // [4, 0] is refused.
    if (!(b.x > a.x && b.y > a.y)) {
        r.Error(p, "max must be greater than min on both axes");
        return false;
    }
    out.min = a;
    out.max = b;
    // Placed last, so unknown keys are mentioned only for an area that is otherwise good.
    r.UnknownKeys(v, p, {"min", "max", "top"});
    return true;
}

// Reads a wall or a door as a segment between two ground points. On failure `out` may be half
// filled; the `into` wrapper in FromJson drops such an item.
bool ReadSlab(Reader& r, const json& v, const std::string& p, LevelSlab& out, float defaultThickness) {
    if (!r.Object(v, p)) return false;
    auto f = v.find("from"), t = v.find("to");
    bool ok = true;
    if (f == v.end()) r.Error(Reader::Join(p, "from"), "missing ([x, z] is required)"), ok = false;
    if (t == v.end()) r.Error(Reader::Join(p, "to"), "missing ([x, z] is required)"), ok = false;
    if (!ok) return false;
    // Must precede the optional read below, which leaves the value alone when the key is missing:
    // a wall then gets 0.3 and a door 0.15.
    out.thickness = defaultThickness;
    ok = r.Point2(*f, Reader::Join(p, "from"), out.from) & r.Point2(*t, Reader::Join(p, "to"), out.to);
    ok &= r.Number(v, "height", p, out.height, false, 0.05f, 50.0f);
    ok &= r.Number(v, "thickness", p, out.thickness, false, 0.02f, 10.0f);
    ok &= r.Number(v, "base", p, out.base, false, -LevelTemplateLoader::kMaxCoordinate,
                   LevelTemplateLoader::kMaxCoordinate);
    if (!ok) return false;
    // Anything shorter than 0.01 counts as a single point, so [2, 2] to [2.005, 2] is refused.
    if (glm::length(out.to - out.from) < 0.01f) {
        r.Error(p, "from and to are the same point");
        return false;
    }
    r.UnknownKeys(v, p, {"from", "to", "height", "thickness", "base"});
    return true;
}

// A fixture's position: "at" is [x, z] (standing on the surface there) or [x, y, z].
bool ReadAt(Reader& r, const json& v, const std::string& p, const LevelData& level, vec3& out) {
    auto at = v.find("at");
    if (at == v.end()) {
        r.Error(Reader::Join(p, "at"), "missing ([x, z] or [x, y, z] is required)");
        return false;
    }
    bool hasY = false;
    if (!r.Point(*at, Reader::Join(p, "at"), out, hasY)) return false;
    // A y given in the file is kept, even when it lies above or below the surface. The lookup
    // relies on floors and water being complete, and yields 0 where neither lies under the point.
    if (!hasY) out.y = level.SurfaceHeight({out.x, out.z});
    return true;
}

// Looks at x and z only, so a point high above a floor passes too. Water counts as ground here.
bool OnGround(Reader& r, const LevelData& level, vec3 point, const std::string& p) {
    if (level.AreaUnder({point.x, point.z})) return true;
    r.Error(p, Str("point (", point.x, ", ", point.z, ") is outside every floor and water area"));
    return false;
}

// Reads each entry of the list under `key` (see Reader::List) with `readEntry(entry, path)`,
// which keeps what it reads well and says whether it did. Clears `ok` when the list or an entry
// is unusable; returns the list, or nullptr when it is unusable.
template <class ReadEntry>
const json* ReadList(Reader& r, const json& doc, const char* key, bool required, bool& ok, ReadEntry&& readEntry) {
    const json* list = nullptr;
    if (!r.List(doc, key, required, list)) {
        ok = false;
        return nullptr;
    }
    // A bad entry does not end the loop, so the entries after it still get their messages. The
    // list returned is the raw JSON and counts bad entries as well, unlike the vector that
    // readEntry fills.
    for (size_t i = 0; i < list->size(); ++i)
        if (!readEntry((*list)[i], Reader::Index(key, i))) ok = false;
    return list;
}

// A list entry that must be an object with only the `known` keys (others are warned about).
bool EntryObject(Reader& r, const json& v, const std::string& p, std::initializer_list<std::string_view> known) {
    if (!r.Object(v, p)) return false;
    r.UnknownKeys(v, p, known);
    return true;
}

// A paintable panel: "at" is the middle of its bottom edge, or its centre when "lying" ([x, z]
// stands on the surface there), "size" [width, height], "turn" degrees about y, "colour"
// required, "textureSize" a whole number.
bool ReadPaintable(Reader& r, const json& v, const std::string& p, const LevelData& level, LevelPaintable& out) {
    if (!r.Object(v, p)) return false;
    r.UnknownKeys(v, p, {"at", "size", "turn", "lying", "colour", "textureSize"});
    // From here on `good` only gathers results. Every field is read even after a failure, so one
    // pass reports all the mistakes of a panel.
    bool good = ReadAt(r, v, p, level, out.position);
    if (auto size = v.find("size"); size == v.end()) {
        r.Error(Reader::Join(p, "size"), "missing ([width, height] is required)");
        good = false;
    } else if (!size->is_array() || size->size() != 2) {
        r.Error(Reader::Join(p, "size"), Str("expected [width, height], found ", Reader::TypeName(*size)));
        good = false;
    } else {
        // Each side is checked under its own path, such as paintables[0].size[1] for the height of
        // the first panel.
        for (size_t k = 0; k < 2; ++k)
            good &=
                r.NumberValue((*size)[k], Reader::Index(Reader::Join(p, "size"), k), out.size[int(k)], 0.05f, 50.0f);
    }
    good &= r.Number(v, "turn", p, out.turn, false, -360.0f, 360.0f);
    // A missing "lying" keeps the default. Numbers are not taken as booleans, so 1 is an error and
    // not true.
    if (auto lying = v.find("lying"); lying != v.end()) {
        if (lying->is_boolean())
            out.lying = lying->get<bool>();
        else
            r.Error(Reader::Join(p, "lying"), Str("expected true or false, found ", Reader::TypeName(*lying))),
                good = false;
    }
    if (auto c = v.find("colour"); c == v.end()) {
        r.Error(Reader::Join(p, "colour"), "missing (\"#rrggbb\" is required)");
        good = false;
    } else {
        good &= r.Colour(*c, Reader::Join(p, "colour"), out.colour);
    }
    // Optional, and not tied to powers of two: 500 passes as well as 512.
    good &= r.Integer(v, "textureSize", p, out.textureSize, 16, 2048);
    return good;
}

}  // namespace

// Checks the whole document and returns either a complete level or none, with the messages in both
// cases. `file` names the source in those messages and is stored in the level. With `quiet` the
// messages stay in the result and only the log is spared.
LevelLoadResult LevelTemplateLoader::FromJson(const json& doc, const std::string& file, bool quiet) {
    LevelLoadResult result;
    Reader r(file, result);
    auto level = std::make_shared<LevelData>();
    level->file = file;

    if (!doc.is_object()) {
        r.Error("(document)", Str("expected an object, found ", Reader::TypeName(doc)));
    } else {
        bool ok = true;
        // This list has to grow together with the reads below, or a newly read key is still warned
        // about as unknown. "comment" is accepted without being read, which leaves authors a place
        // for notes.
        r.UnknownKeys(doc, "",
                      {"format",       "name",    "duration",   "minCatches", "offsetY", "seekerHearing", "start",
                       "hidingPoints", "floors",  "water",      "walls",      "doors",   "coins",         "gates",
                       "boosters",     "puddles", "paintables", "brush",      "colours", "comment"});
        // A missing format counts as 1. Both limits are 1, so a document that says 2 fails to
        // load.
        int format = 1;
        ok &= r.Integer(doc, "format", "", format, 1, 1);
        if (!r.String(doc, "name", "", level->name, false)) ok = false;
        ok &= r.Number(doc, "duration", "", level->duration, true, 1.0f, 3600.0f);
        // The document's minCatches lands in minHiderSeekCount, the name MakeTemplate uses for it
        // as well.
        ok &= r.Number(doc, "minCatches", "", level->minHiderSeekCount, true, 1.0f, 6.0f);
        ok &= r.Number(doc, "offsetY", "", level->offsetY, false, -100.0f, 100.0f);
        ok &= r.Number(doc, "seekerHearing", "", level->seekerHearing, false, 1.0f, 20.0f);

        // Keeps what `read` made of an entry in `into`.
        auto into = [](auto& out, auto read) {
            // The reader returned here holds `out` by reference and `read` by copy. Each entry
            // starts from a fresh item, so optional fields left out keep their defaults, and an
            // item that fails never reaches the vector.
            return [&out, read](const json& v, const std::string& p) {
                typename std::decay_t<decltype(out)>::value_type item;
                if (!read(v, p, item)) return false;
                out.push_back(std::move(item));
                return true;
            };
        };
        auto area = [&r](const json& v, const std::string& p, LevelArea& a) { return ReadArea(r, v, p, a); };
        // Areas first: points given as [x, z] take their height from the surface under them.
        if (const json* floors = ReadList(r, doc, "floors", true, ok, into(level->floors, area));
            floors && floors->empty() && doc.contains("floors"))
            r.Error("floors", "needs at least one area"), ok = false;
        ReadList(r, doc, "water", false, ok, into(level->water, area));
        // Taken now because `ok` goes on changing. It is also false when a field read before the
        // areas, such as duration, was bad. While it is false the ground checks are skipped, since
        // with floors missing, good points would be reported as lying outside.
        const bool areasOk = ok;

        // Start points: the centre (the seeker's place) and the circle of hider places.
        auto start = doc.find("start");
        if (start == doc.end()) {
            r.Error("start", "missing (an object with centre and radius is required)");
            ok = false;
        } else if (r.Object(*start, "start")) {
            r.UnknownKeys(*start, "start", {"centre", "radius", "animation"});
            auto centre = start->find("centre");
            bool hasY = false;
            if (centre == start->end())
                r.Error("start.centre", "missing ([x, z] or [x, y, z] is required)"), ok = false;
            else if (!r.Point(*centre, "start.centre", level->startCentre, hasY))
                ok = false;
            else if (!hasY)
                level->startCentre.y = level->SurfaceHeight({level->startCentre.x, level->startCentre.z});
            ok &= r.Number(*start, "radius", "start", level->startRadius, false, 0.1f, 20.0f);
            if (!r.String(*start, "animation", "start", level->startAnimation, false)) ok = false;
            // `ok` is needed besides areasOk because a bad centre or radius would leave the circle
            // to be computed from values the author never wrote.
            if (ok && areasOk) {
                if (!OnGround(r, *level, level->startCentre, "start.centre")) ok = false;
                // Six places 60 degrees apart, starting towards +x: a radius of 2 around (0, 0, 0)
                // puts place 1 at about (1, 0, 1.73). The loop ends at the first place off the
                // ground, so a radius that is too large gives one message and not up to six.
                for (int i = 0; i < 6 && ok; ++i) {
                    const float a = glm::radians(60.0f * float(i));
                    const vec3 p = level->startCentre + vec3(std::cos(a), 0, std::sin(a)) * level->startRadius;
                    if (!OnGround(r, *level, p, Str("start.radius (hider place ", i, ")"))) ok = false;
                }
            }
        } else
            ok = false;

        // The count tested below is that of the list entries, not of the points kept. One bad
        // point among three therefore draws its own message without a second one about too few
        // points.
        if (const json* points = ReadList(r, doc, "hidingPoints", true, ok,
                                          into(level->hidingPoints,
                                               [&](const json& v, const std::string& p, vec3& point) {
                                                   bool hasY = false;
                                                   if (!r.Point(v, p, point, hasY)) return false;
                                                   if (!hasY) point.y = level->SurfaceHeight({point.x, point.z});
                                                   // Without reliable areas the point is kept
                                                   // unchecked, which does no harm because `ok` is
                                                   // already false and the level will be withheld.
                                                   return !areasOk || OnGround(r, *level, point, p);
                                               }));
            points && points->size() < 3) {
            // The hiding-point draw excludes the last point and the caller's previous pick; with
            // fewer than three points it could be left with nothing to draw.
            r.Error("hidingPoints", Str("has ", points->size(), " points; at least 3 are required"));
            ok = false;
        }

        // Makes a slab reader that carries its default thickness by value, so walls and doors
        // share ReadSlab and differ in that number alone.
        auto slab = [&r](float thickness) {
            return [&r, thickness](const json& v, const std::string& p, LevelSlab& s) {
                return ReadSlab(r, v, p, s, thickness);
            };
        };
        ReadList(r, doc, "walls", false, ok, into(level->walls, slab(0.3f)));
        ReadList(r, doc, "doors", false, ok, into(level->doors, slab(0.15f)));

        // A fixture stands where "at" says, on a floor or on water.
        auto standsOnGround = [&](bool good, const std::string& p, vec3 position) {
            // Only an entry that was read without error is looked up. After a failed read the
            // position may be meaningless and would draw a second, misleading message.
            return good && areasOk ? OnGround(r, *level, position, Reader::Join(p, "at")) : good;
        };
        ReadList(r, doc, "coins", false, ok, into(level->coins, [&](const json& v, const std::string& p, LevelCoin& c) {
                     if (!EntryObject(r, v, p, {"at", "value"})) return false;
                     bool good = ReadAt(r, v, p, *level, c.position);
                     good &= r.Integer(v, "value", p, c.value, 1, 1000);
                     return standsOnGround(good, p, c.position);
                 }));

        // The pairing check runs whenever the list itself was usable, even if single gates failed.
        // Only gates that read well are in level->gates, so a partner that failed is reported as
        // an unknown id too.
        if (ReadList(r, doc, "gates", false, ok,
                     into(level->gates, [&](const json& v, const std::string& p, LevelGate& g) {
                         if (!EntryObject(r, v, p, {"id", "at", "partner"})) return false;
                         bool good = r.String(v, "id", p, g.id, true);
                         good &= r.String(v, "partner", p, g.partner, true);
                         good &= ReadAt(r, v, p, *level, g.position);
                         return standsOnGround(good, p, g.position);
                     }))) {
            // Gates come in pairs that point at each other.
            for (size_t i = 0; i < level->gates.size(); ++i) {
                LevelGate& g = level->gates[i];
                const std::string p = Str("gates[id=", g.id, "]");
                // Compares with earlier gates only, so two gates sharing an id give one message,
                // raised at the later one.
                for (size_t j = 0; j < i; ++j)
                    if (level->gates[j].id == g.id) r.Error(p, "the id is used by another gate"), ok = false;
                // Needs a test of its own: a gate naming itself would pass the check that the
                // partner points back.
                if (g.partner == g.id) {
                    r.Error(Reader::Join(p, "partner"), "a gate cannot be its own partner");
                    ok = false;
                    continue;
                }
                auto it = std::find_if(level->gates.begin(), level->gates.end(),
                                       [&](const LevelGate& o) { return o.id == g.partner; });
                if (it == level->gates.end()) {
                    r.Error(Reader::Join(p, "partner"), Str("no gate has the id \"", g.partner, "\""));
                    ok = false;
                } else if (it->partner != g.id) {
                    r.Error(Reader::Join(p, "partner"),
                            Str("gate \"", g.partner, "\" does not point back (its partner is \"", it->partner, "\")"));
                    ok = false;
                } else {
                    // An index into level->gates, right only while that vector keeps its order.
                    // With gate a (partner b) at 0 and gate b (partner a) at 1, a gets 1 and b
                    // gets 0.
                    g.partnerIndex = int(it - level->gates.begin());
                }
            }
        }

        ReadList(r, doc, "boosters", false, ok,
                 into(level->boosters, [&](const json& v, const std::string& p, LevelBooster& b) {
                     if (!EntryObject(r, v, p, {"kind", "at"})) return false;
                     std::string kind;
                     bool good = r.String(v, "kind", p, kind, true);
                     if (good) {
                         if (const auto named = BoosterKindNamed(kind)) {
                             b.kind = *named;
                         } else {
                             // The accepted names are built from kBoosterKinds, so a kind added
                             // there shows up in this message without a change here.
                             std::string names;
                             for (BoosterKind k : kBoosterKinds)
                                 names += Str(names.empty() ? "" : ", ", BoosterKindName(k));
                             r.Error(Reader::Join(p, "kind"), Str("\"", kind, "\" is not one of ", names));
                             good = false;
                         }
                     }
                     // Runs after a bad kind as well, so both mistakes of one booster are reported
                     // together.
                     good &= ReadAt(r, v, p, *level, b.position);
                     return standsOnGround(good, p, b.position);
                 }));

        ReadList(r, doc, "puddles", false, ok,
                 into(level->puddles, [&](const json& v, const std::string& p, LevelPuddle& d) {
                     if (!EntryObject(r, v, p, {"at", "radius", "colour"})) return false;
                     bool good = ReadAt(r, v, p, *level, d.position);
                     good &= r.Number(v, "radius", p, d.radius, false, 0.1f, 10.0f);
                     auto c = v.find("colour");
                     // The colour must be given, while the radius may be left out and then keeps
                     // its default.
                     if (c == v.end())
                         r.Error(Reader::Join(p, "colour"), "missing (\"#rrggbb\" is required)"), good = false;
                     else
                         good &= r.Colour(*c, Reader::Join(p, "colour"), d.colour);
                     return standsOnGround(good, p, d.position);
                 }));

        ReadList(r, doc, "paintables", false, ok,
                 into(level->paintables, [&](const json& v, const std::string& p, LevelPaintable& d) {
                     // There is no ground check here, unlike for the fixtures above. A panel may
                     // stand outside every area, and one placed there by [x, z] gets height 0.
                     return ReadPaintable(r, v, p, *level, d);
                 }));
        // Optional as a whole and in each part; whatever is left out keeps the default in
        // LevelData.
        if (auto brush = doc.find("brush"); brush != doc.end()) {
            if (r.Object(*brush, "brush")) {
                r.UnknownKeys(*brush, "brush", {"colour", "size"});
                if (auto c = brush->find("colour"); c != brush->end())
                    ok &= r.Colour(*c, "brush.colour", level->brushColour);
                ok &= r.Number(*brush, "size", "brush", level->brushSize, false, 4.0f, 1000.0f);
            } else
                ok = false;
        }

        auto colours = doc.find("colours");
        if (colours == doc.end()) {
            r.Error("colours", "missing (an object with wall and floor colours is required)");
            ok = false;
        } else if (r.Object(*colours, "colours")) {
            r.UnknownKeys(*colours, "colours", {"wall", "floor", "water", "door"});
            // One row per colour: its key, the level field it fills and whether it must be given.
            // A new colour needs a row below and its key in the UnknownKeys call above.
            struct Slot {
                const char* key;
                Color* out;
                bool required;
            };
            for (Slot s : {Slot{"wall", &level->wallColour, true}, Slot{"floor", &level->floorColour, true},
                           Slot{"water", &level->waterColour, false}, Slot{"door", &level->doorColour, false}}) {
                auto it = colours->find(s.key);
                if (it == colours->end()) {
                    if (s.required) r.Error(Str("colours.", s.key), "missing (\"#rrggbb\" is required)"), ok = false;
                } else if (!r.Colour(*it, Str("colours.", s.key), *s.out)) {
                    ok = false;
                }
            }
        } else
            ok = false;

        // Warnings do not hold the level back. After the move `level` is null, so nothing further
        // down may use it.
        if (ok && result.errors.empty()) result.level = std::move(level);
    }
    // Enforces that a result with errors carries no level, whatever the code above did.
    if (!result.errors.empty()) result.level.reset();
    if (!quiet) {
        for (auto& w : result.warnings) Log::Warning(w);
        for (auto& e : result.errors) Log::Error(e);
    }
    return result;
}

LevelLoadResult LevelTemplateLoader::FromText(std::string_view text, const std::string& file, bool quiet) {
    // With exceptions off, a failed parse returns a discarded value. Comments inside the JSON text
    // count as syntax errors.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    if (doc.is_discarded()) {
        // Say where the text breaks; the exception carries the byte position.
        std::string where = "not valid JSON";
        // The second parse, with exceptions on, serves only to obtain the message, and good files
        // never pay for it. The general wording stays if nothing is thrown.
        try {
            json again = json::parse(text);
            (void)again;
        } catch (const json::exception& e) {
            where = Str("not valid JSON (", e.what(), ")");
        }
        LevelLoadResult result;
        result.errors.push_back(Str(file, ": (document): ", where));
        if (!quiet) Log::Error(result.errors.back());
        return result;
    }
    return FromJson(doc, file, quiet);
}

// Reads one file and passes its text on. The messages and the level's `file` field carry the bare
// file name, without the folder.
LevelLoadResult LevelTemplateLoader::FromFile(const std::string& path, bool quiet) {
    LevelLoadResult result;
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code ec;
    // With the error_code overload a missing file is reported through `ec` and not thrown. Testing
    // the size before reading keeps an oversized file out of memory.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.errors.push_back(Str(name, ": (file): cannot be read (", ec.message(), ")"));
    } else if (size > kMaxFileBytes) {
        result.errors.push_back(Str(name, ": (file): ", size, " bytes is larger than the limit of ", kMaxFileBytes));
    } else {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A stream that failed to open has its fail bit set without end-of-file and is caught
        // here. An empty file is not: its empty text goes on to FromText and fails there as
        // invalid JSON.
        if (!in && !in.eof())
            result.errors.push_back(Str(name, ": (file): cannot be read"));
        else
            return FromText(text.str(), name, quiet);
    }
    // Only the branches that pushed an error get here, so back() is valid. The FromText path has
    // returned by now and does its own logging, which avoids double messages.
    if (!quiet) Log::Error(result.errors.back());
    return result;
}

// Loads the levels of a folder in the order catalogue.json gives, or else sorted by file name.
// Levels that fail are skipped, so a position in the result can differ from the position in the
// catalogue.
std::vector<std::shared_ptr<LevelData>> LevelTemplateLoader::LoadCatalogue(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path catalogue = fs::path(dir) / "catalogue.json";
    std::error_code ec;
    if (fs::exists(catalogue, ec)) {
        std::ifstream in(catalogue);
        std::ostringstream text;
        text << in.rdbuf();
        json doc = json::parse(text.str(), nullptr, false);
        // Points into `doc`, which therefore has to stay alive and unchanged through the loop
        // below. Null stands for every way the catalogue can be unusable: broken JSON, no object,
        // or no list under "levels".
        const json* levels = nullptr;
        if (!doc.is_discarded() && doc.is_object()) {
            auto it = doc.find("levels");
            if (it != doc.end() && it->is_array()) levels = &*it;
        }
        if (!levels) {
            Log::Error(
                Str("catalogue.json: levels: expected a list of level file names; reading every level_*.json instead"));
        } else {
            for (size_t i = 0; i < levels->size(); ++i) {
                const json& e = (*levels)[i];
                // Plain names only: the catalogue never reaches outside its folder.
                if (!e.is_string() || e.get<std::string>().empty() ||
                    e.get<std::string>().find_first_of("/\\") != std::string::npos || e.get<std::string>() == "..") {
                    Log::Error(Str("catalogue.json: levels[", i, "]: expected a file name in this folder"));
                    // Only this entry is lost; the others keep their order.
                    continue;
                }
                files.push_back(e.get<std::string>());
            }
        }
    }
    // Also covers a catalogue that exists but yields no name, because it is broken, its list is
    // empty or all its entries were refused.
    if (files.empty()) {
        for (auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string n = entry.path().filename().string();
            if (n.rfind("level_", 0) == 0 && entry.path().extension() == ".json") files.push_back(n);
        }
        // Directory iteration has no specified order, so sorting makes the result repeatable.
        // Names compare character by character, which puts level_10.json before level_2.json.
        std::sort(files.begin(), files.end());
        if (ec) Log::Error(Str("Levels: cannot list '", dir, "' (", ec.message(), ")"));
    }
    std::vector<std::shared_ptr<LevelData>> out;
    for (auto& f : files) {
        LevelLoadResult r = FromFile((fs::path(dir) / f).string());
        if (r.Ok())
            out.push_back(r.level);
        else
            Log::Warning(Str("Levels: '", f, "' is left out of the catalogue"));
    }
    // The empty list is still returned, so callers have to be ready for one.
    if (out.empty()) Log::Error(Str("Levels: no usable level in '", dir, "'"));
    return out;
}

// Wraps a loaded level, which must not be null, so that it can be built in a World on demand. A
// level without a name is listed under its file name.
Template LevelTemplateLoader::MakeTemplate(std::shared_ptr<const LevelData> level) {
    Template t;
    t.name = level->name.empty() ? level->file : level->name;
    // A summary of the level, not its source: the build function takes only "position" from the
    // data it is given, so a changed duration there does not reach the builder.
    t.data = json{{"name", level->name},
                  {"file", level->file},
                  {"duration", level->duration},
                  {"minHiderSeekCount", level->minHiderSeekCount},
                  {"offsetY", level->offsetY}};
    auto asset = std::make_shared<LevelAsset>();
    // Has to follow the reads of `level` above, because the pointer is null after the move.
    asset->data = std::move(level);
    // An optional "position" [x, y, z] in the data places the root before the parts are made.
    t.build = [asset](World& world, const json& data) {
        // The root stays at the origin when "position" is missing or is not a list of three. The
        // three entries must be numbers, as get<float> throws on a string.
        vec3 at(0.0f);
        auto it = data.find("position");
        if (it != data.end() && it->is_array() && it->size() == 3)
            at = vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        return LevelBuilder::Build(world, asset, at);
    };
    return t;
}

}  // namespace hideout
