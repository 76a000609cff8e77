#include "game/profile/user_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/profile/game_prefs.h"

namespace hideout {

std::unique_ptr<UserData> UserData::current;
bool UserData::isLoaded = false;
std::function<std::time_t()> UserData::utcNow = [] { return std::time(nullptr); };

namespace {

using ojson = nlohmann::ordered_json;

// Member readers. A member of the wrong type keeps its default, a number outside its range is
// brought to the nearest end, a text past its limit is cut or dropped; each is noted in `damage`
// in words that never repeat more than a short piece of the stored value.
struct Reader {
    const ojson& obj;
    std::string& damage;

    void Note(const std::string& what) {
        if (!damage.empty()) damage += "; ";
        damage += what;
    }
    const ojson* Member(const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // A whole number in [lo, hi]; a fraction is cut and a number beyond the range held at its end
    // (a count of coins past int's range is still a lot of coins). False for a non-number.
    static bool AsInt(const ojson& v, int lo, int hi, int& out, std::string* note) {
        if (!v.is_number()) return false;
        double d = 0.0;
        if (v.is_number_unsigned())
            d = double(v.get<uint64_t>());
        else if (v.is_number_integer())
            d = double(v.get<int64_t>());
        else
            d = v.get<double>();
        if (!std::isfinite(d)) return false;
        const double whole = std::trunc(d);
        const double held = std::clamp(whole, double(lo), double(hi));
        if (note) {
            if (held != whole)
                *note = Str(BoundedJson::Describe(v), " is ", whole < lo ? "below " : "above ", whole < lo ? lo : hi,
                            "; ", int(held), " used");
            else if (whole != d)
                *note = Str(BoundedJson::Describe(v), " is not a whole number; ", int(held), " used");
        }
        out = int(held);
        return true;
    }
    void Int(const char* key, int& out, int lo = 0, int hi = INT_MAX) {
        const ojson* v = Member(key);
        if (!v) return;
        std::string note;
        if (!AsInt(*v, lo, hi, out, &note))
            Note(Str("\"", key, "\" is not a whole number (", BoundedJson::Describe(*v), "); ", out, " used"));
        else if (!note.empty())
            Note(Str("\"", key, "\" ", note));
    }
    void Bool(const char* key, bool& out) {
        if (const ojson* v = Member(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Note(Str("\"", key, "\" is not true/false (", BoundedJson::Describe(*v), ")"));
        }
    }
    // A text of at most `maxBytes`; a longer one is cut when `cut`, else replaced by `tooLong`
    // (nullptr: left at its default).
    void String(const char* key, std::string& out, size_t maxBytes, bool cut, const char* tooLong = nullptr) {
        const ojson* v = Member(key);
        if (!v) return;
        if (!v->is_string()) {
            if (!v->is_null()) Note(Str("\"", key, "\" is not a string (", BoundedJson::Describe(*v), ")"));
            return;
        }
        const std::string& s = v->get_ref<const std::string&>();
        if (s.size() <= maxBytes) {
            out = s;
        } else if (cut) {
            out = CutText(s, maxBytes);
            Note(Str("\"", key, "\" is ", s.size(), " bytes long; cut to ", out.size()));
        } else {
            if (tooLong) out = tooLong;
            Note(Str("\"", key, "\" is ", s.size(), " bytes long, past the limit of ", maxBytes, "; \"", out,
                     "\" used"));
        }
    }
    // `s` cut to at most `maxBytes` without splitting a character.
    static std::string CutText(const std::string& s, size_t maxBytes) {
        size_t end = std::min(maxBytes, s.size());
        while (end > 0 && end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
        return s.substr(0, end);
    }
    // The elements of a list member, at most kMaxListLength of them; false when absent or no list.
    const ojson* List(const char* key) {
        const ojson* v = Member(key);
        if (!v || v->is_null()) return nullptr;
        if (!v->is_array()) {
            Note(Str("\"", key, "\" is not a list (", BoundedJson::Describe(*v), ")"));
            return nullptr;
        }
        if (v->size() > UserData::kMaxListLength)
            Note(Str("\"", key, "\" holds ", v->size(), " entries; only the first ", UserData::kMaxListLength,
                     " are read"));
        return v;
    }
};

}  // namespace

nlohmann::ordered_json UserData::ToJson() const {
    ojson j = ojson::object();
    j["activeCount"] = activeCount;
    j["name"] = name;
    j["level"] = level;
    j["coin"] = coin;
    j["dayActive"] = dayActive;
    j["session"] = session;
    j["fullAdsCount"] = fullAdsCount;
    j["rewardAdsCount"] = rewardAdsCount;
    j["removedAds"] = removedAds;
    j["rated"] = rated;
    j["lastActiveTime"] = lastActiveTime;
    j["currentHiderId"] = currentHiderId;
    j["currentSeekerId"] = currentSeekerId;
    j["unlockCharacterIds"] = unlockCharacterIds;
    ojson counters = ojson::array();
    for (const auto& c : rewardedAdCounters) {
        ojson o = ojson::object();
        o["id"] = c.id;
        o["count"] = c.count;
        counters.push_back(std::move(o));
    }
    j["rewardedAdCounters"] = std::move(counters);
    ojson temp = ojson::object();
    temp["eventLoggedDayActive"] = dailyEventLog.eventLoggedDayActive;
    j["tempData"] = std::move(temp);
    return j;
}

std::string UserData::ToJsonText() const { return ToJson().dump(); }

std::unique_ptr<UserData> UserData::FromJsonText(const std::string& text, std::string* damageOut) {
    ojson root;
    std::string why;
    if (!BoundedJson::Parse(text, JsonLimits{kMaxJsonBytes, kMaxJsonDepth}, root, &why)) {
        if (damageOut) *damageOut = "not a JSON object (" + why + ")";
        return nullptr;
    }
    return FromJson(root, damageOut);
}

std::unique_ptr<UserData> UserData::FromJson(const nlohmann::ordered_json& root, std::string* damageOut) {
    if (!root.is_object()) {
        if (damageOut) *damageOut = "not a JSON object (" + BoundedJson::Describe(root) + ")";
        return nullptr;
    }
    auto u = std::make_unique<UserData>();
    std::string damage;
    Reader r{root, damage};
    r.Int("activeCount", u->activeCount);
    r.String("name", u->name, kMaxNameBytes, true);
    r.Int("level", u->level, 1);
    r.Int("coin", u->coin);
    r.Int("dayActive", u->dayActive);
    r.Int("session", u->session);
    r.Int("fullAdsCount", u->fullAdsCount);
    r.Int("rewardAdsCount", u->rewardAdsCount);
    r.Bool("removedAds", u->removedAds);
    r.Bool("rated", u->rated);
    r.String("lastActiveTime", u->lastActiveTime, kMaxIdBytes, false);
    // An id past the limit names no skin: the default skin is selected instead.
    r.String("currentHiderId", u->currentHiderId, kMaxIdBytes, false, kDefaultHiderId);
    r.String("currentSeekerId", u->currentSeekerId, kMaxIdBytes, false, kDefaultSeekerId);
    if (const ojson* ids = r.List("unlockCharacterIds")) {
        for (size_t i = 0; i < ids->size() && i < kMaxListLength; ++i) {
            const ojson& id = (*ids)[i];
            if (!id.is_string())
                r.Note(Str("\"unlockCharacterIds\" holds ", BoundedJson::Describe(id), ", not a skin id; dropped"));
            else if (id.get_ref<const std::string&>().size() > kMaxIdBytes)
                r.Note(Str("\"unlockCharacterIds\" holds an id of ", id.get_ref<const std::string&>().size(),
                           " bytes, past the limit of ", kMaxIdBytes, "; dropped"));
            else
                u->unlockCharacterIds.push_back(id.get<std::string>());
        }
    }
    if (const ojson* counters = r.List("rewardedAdCounters")) {
        for (size_t i = 0; i < counters->size() && i < kMaxListLength; ++i) {
            const ojson& c = (*counters)[i];
            if (!c.is_object()) {
                r.Note(Str("\"rewardedAdCounters\" holds ", BoundedJson::Describe(c), ", not an object; dropped"));
                continue;
            }
            RewardedAdCounter rc;
            std::string sub;
            Reader cr{c, sub};
            cr.String("id", rc.id, kMaxIdBytes, false);
            cr.Int("count", rc.count);
            if (!sub.empty()) r.Note("rewardedAdCounters: " + sub);
            u->rewardedAdCounters.push_back(rc);
        }
    }
    if (const ojson* temp = r.Member("tempData")) {
        if (temp->is_object()) {
            std::string sub;
            Reader tr{*temp, sub};
            if (const ojson* days = tr.List("eventLoggedDayActive")) {
                for (size_t i = 0; i < days->size() && i < kMaxListLength; ++i) {
                    int n = 0;
                    std::string note;
                    if (!Reader::AsInt((*days)[i], 0, INT_MAX, n, &note)) {
                        tr.Note(Str("\"eventLoggedDayActive\" holds ", BoundedJson::Describe((*days)[i]),
                                    ", not a number; dropped"));
                        continue;
                    }
                    if (!note.empty()) tr.Note("\"eventLoggedDayActive\" holds " + note);
                    u->dailyEventLog.eventLoggedDayActive.push_back(n);
                }
            }
            if (!sub.empty()) r.Note("tempData: " + sub);
        } else if (!temp->is_null()) {
            r.Note(Str("\"tempData\" is not an object (", BoundedJson::Describe(*temp), ")"));
        }
    }
    if (damageOut) *damageOut = damage;
    return u;
}

std::string UserData::FormatUtc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];  // room for any int the compiler cannot rule out
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool UserData::ParseUtc(const std::string& text, std::time_t* out) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (text.size() != 19) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    const std::time_t t = timegm(&tm);
    // timegm normalises out-of-range fields; a valid text survives the round trip unchanged.
    if (FormatUtc(t) != text) return false;
    if (out) *out = t;
    return true;
}

void UserData::OnBeforeSerialize() { lastActiveTime = FormatUtc(utcNow()); }

void UserData::OnAfterDeserialize() {
    isDifferentDayFromLastSession = false;
    session = SaturatingAdd(session, 1);
    std::time_t last = 0;
    if (ParseUtc(lastActiveTime, &last)) {
        std::tm a{}, b{};
        const std::time_t now = utcNow();
        gmtime_r(&now, &a);
        gmtime_r(&last, &b);
        if (a.tm_year != b.tm_year || a.tm_yday != b.tm_yday) {
            isDifferentDayFromLastSession = true;
            dayActive = SaturatingAdd(dayActive, 1);
        }
    } else if (dayActive == 0) {
        dayActive = 1;
    }
    auto has = [this](const char* id) {
        return std::find(unlockCharacterIds.begin(), unlockCharacterIds.end(), id) != unlockCharacterIds.end();
    };
    if (!has(kDefaultHiderId)) {
        currentHiderId = kDefaultHiderId;
        unlockCharacterIds.push_back(kDefaultHiderId);
    }
    if (!has(kDefaultSeekerId)) {
        currentSeekerId = kDefaultSeekerId;
        unlockCharacterIds.push_back(kDefaultSeekerId);
    }
}

namespace {

// Keeps a damaged stored profile where a person can find it, before a fresh one replaces it.
void KeepAside(Preferences& prefs, const std::string& text, const std::string& why) {
    // A huge damaged text stays out of the preferences, which every save rewrites whole.
    const bool inPrefs = text.size() <= UserData::kMaxKeptAsideInPrefsBytes;
    if (inPrefs)
        prefs.SetString(UserData::kBadPrefsKey, text);
    else
        prefs.DeleteKey(UserData::kBadPrefsKey);
    std::string file;
    if (World::HasCurrent() && !World::Current().Settings().dataDir.empty()) {
        file = World::Current().DataPath(UserData::kBadFileName);
        if (!Preferences::WriteFileAtomically(file, text, true)) file = "(file write failed)";
    }
    prefs.Save();
    const std::string where =
        inPrefs ? Str("preference \"", UserData::kBadPrefsKey, "\"", file.empty() ? "" : " and " + file)
                : (file.empty() ? std::string("nowhere (too large for the preferences, no data directory)") : file);
    Log::Error(Str("profile: the stored \"", UserData::kPrefsKey, "\" is damaged (", why, "); kept aside as ", where));
}

}  // namespace

bool UserData::Load(bool forceReload) {
    if (isLoaded && !forceReload) return false;
    std::unique_ptr<UserData> loaded;
    if (World::HasCurrent()) {
        Preferences& prefs = GamePrefs::Get();
        const std::string text = prefs.GetString(kPrefsKey, "");
        const auto stored = prefs.Data().find(kPrefsKey);
        if (!text.empty()) {
            std::string damage;
            loaded = FromJsonText(text, &damage);
            if (!loaded) {
                KeepAside(prefs, text, damage + "; a new profile starts");
            } else if (!damage.empty()) {
                KeepAside(prefs, text, damage + "; the rest of the profile is read as stored");
            }
        } else if (stored != prefs.Data().end() && !stored->is_string()) {
            // The profile stored as a JSON value instead of its text (a hand edit or another
            // writer): read what it holds, and keep the original aside like any other damage.
            // The store has bounded its depth, so dumping it is safe.
            std::string damage;
            loaded = FromJson(*stored, &damage);
            const std::string original = stored->dump(-1, ' ', false, ojson::error_handler_t::replace);
            KeepAside(prefs, original,
                      Str("stored as ", BoundedJson::Describe(*stored), ", not as a text",
                          damage.empty() ? "" : "; " + damage,
                          loaded ? "; what it holds is read" : "; a new profile starts"));
        }
    } else {
        Log::Error("profile: no world, so no stored preferences; the profile lives in memory only");
    }
    current = loaded ? std::move(loaded) : std::make_unique<UserData>();
    current->OnAfterDeserialize();
    isLoaded = true;
    return true;
}

bool UserData::Save() {
    if (!current || !isLoaded) return false;
    if (!World::HasCurrent()) return false;
    current->OnBeforeSerialize();
    Preferences& prefs = GamePrefs::Get();
    prefs.SetString(kPrefsKey, current->ToJsonText());
    return prefs.Save();
}

void UserData::Unload() {
    current.reset();
    isLoaded = false;
}

}  // namespace hideout
