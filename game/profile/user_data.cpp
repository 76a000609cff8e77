/*
 * Turns the player record into JSON text in the preferences and back. Load fetches the text,
 * FromJsonText fills a new record member by member, and a damaged text is kept aside before
 * anything replaces it. OnAfterDeserialize then does the launch bookkeeping, on fresh records too.
 * Save goes the other way: it stamps the time, serializes and writes the store. The static current
 * and isLoaded tie these steps together and must change as a pair.
 */
#include "game/profile/user_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/profile/game_prefs.h"

namespace hideout {

std::unique_ptr<UserData> UserData::current;
bool UserData::isLoaded = false;
std::function<std::time_t()> UserData::utcNow = [] { return std::time(nullptr); };

namespace {

using ojson = nlohmann::ordered_json;

// Member readers: a member of the wrong type is reported in `damage` and keeps its default.
struct Reader {
    // Both references are borrowed: the JSON object and the damage text must outlive the reader.
    const ojson& obj;
    std::string& damage;

    // Joins the findings into one line with "; " between them, so an empty text means that nothing
    // was wrong.
    void Note(const std::string& what) {
        if (!damage.empty()) damage += "; ";
        damage += what;
    }
    // Returns null for a missing key, which the readers treat as "keep the default" and do not
    // report.
    const ojson* Member(const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // Leaves `out` untouched when it returns false, so the caller's default survives a bad value.
    static bool AsInt(const ojson& v, int& out) {
        if (v.is_number_integer()) {
            const int64_t n = v.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return false;
            out = static_cast<int>(n);
            return true;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // A whole number written as a float is accepted: 7.0 reads as 7, while 7.5 is refused.
            // The range is checked before the cast because converting an out-of-range double to
            // int is undefined.
            if (!std::isfinite(d) || std::floor(d) != d || d < INT32_MIN || d > INT32_MAX) return false;
            out = static_cast<int>(d);
            return true;
        }
        return false;
    }
    void Int(const char* key, int& out) {
        if (const ojson* v = Member(key); v && !AsInt(*v, out)) Note(Str("\"", key, "\" is not a whole number"));
    }
    void Bool(const char* key, bool& out) {
        if (const ojson* v = Member(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Note(Str("\"", key, "\" is not true/false"));
        }
    }
    // A null counts as a missing string and is not reported, whereas Int and Bool report a null as
    // a wrong type.
    void String(const char* key, std::string& out) {
        if (const ojson* v = Member(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else if (!v->is_null())
                Note(Str("\"", key, "\" is not a string"));
        }
    }
};

}  // namespace

// An ordered_json keeps its members in insertion order, so the order of these assignments is the
// order in the stored text. A new stored field needs a line here and a matching read in
// FromJsonText.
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
    // With exceptions turned off, a syntax error comes back as a discarded value, which is handled
    // together with valid JSON that is not an object.
    ojson root = ojson::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (damageOut) *damageOut = "not a JSON object";
        return nullptr;
    }
    // Starts from the new-profile values; the reads below overwrite only what the text holds in
    // the right type.
    auto u = std::make_unique<UserData>();
    std::string damage;
    Reader r{root, damage};
    r.Int("activeCount", u->activeCount);
    r.String("name", u->name);
    r.Int("level", u->level);
    r.Int("coin", u->coin);
    r.Int("dayActive", u->dayActive);
    r.Int("session", u->session);
    r.Int("fullAdsCount", u->fullAdsCount);
    r.Int("rewardAdsCount", u->rewardAdsCount);
    r.Bool("removedAds", u->removedAds);
    r.Bool("rated", u->rated);
    r.String("lastActiveTime", u->lastActiveTime);
    r.String("currentHiderId", u->currentHiderId);
    r.String("currentSeekerId", u->currentSeekerId);
    if (const ojson* ids = r.Member("unlockCharacterIds")) {
        if (ids->is_array()) {
            // One bad entry does not cost the list: ["hider_A", 5] yields "hider_A" and a note
            // about 5.
            for (const auto& id : *ids) {
                if (id.is_string())
                    u->unlockCharacterIds.push_back(id.get<std::string>());
                else
                    r.Note(Str("\"unlockCharacterIds\" holds a non-string ", id.dump()));
            }
        } else if (!ids->is_null()) {
            r.Note("\"unlockCharacterIds\" is not a list");
        }
    }
    if (const ojson* counters = r.Member("rewardedAdCounters")) {
        if (counters->is_array()) {
            for (const auto& c : *counters) {
                RewardedAdCounter rc;
                if (!c.is_object()) {
                    r.Note("\"rewardedAdCounters\" holds a non-object");
                    continue;
                }
                // Each counter gets its own damage text, so its findings can be prefixed with the
                // list's name. The counter is kept even when damaged: an id "x" with the count "2"
                // as a string becomes id "x", count 0.
                std::string sub;
                Reader cr{c, sub};
                cr.String("id", rc.id);
                cr.Int("count", rc.count);
                if (!sub.empty()) r.Note("rewardedAdCounters: " + sub);
                u->rewardedAdCounters.push_back(rc);
            }
        } else if (!counters->is_null()) {
            r.Note("\"rewardedAdCounters\" is not a list");
        }
    }
    // The day list sits one level down, inside "tempData", but is read into dailyEventLog. A null
    // at either level counts as missing.
    if (const ojson* temp = r.Member("tempData")) {
        if (temp->is_object()) {
            if (auto days = temp->find("eventLoggedDayActive"); days != temp->end()) {
                if (days->is_array()) {
                    for (const auto& d : *days) {
                        int n = 0;
                        if (Reader::AsInt(d, n))
                            u->dailyEventLog.eventLoggedDayActive.push_back(n);
                        else
                            r.Note("\"tempData.eventLoggedDayActive\" holds a non-number");
                    }
                } else if (!days->is_null()) {
                    r.Note("\"tempData.eventLoggedDayActive\" is not a list");
                }
            }
        } else if (!temp->is_null()) {
            r.Note("\"tempData\" is not an object");
        }
    }
    // Written even when empty: Load takes a record with an empty damage text as fully read and
    // keeps nothing aside.
    if (damageOut) *damageOut = damage;
    return u;
}

std::string UserData::FormatUtc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];  // room for any int the compiler cannot rule out
    // A tm counts years from 1900 and months from 0, hence the offsets. Zero padding gives 19
    // characters for a four-digit year, the length ParseUtc insists on.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool UserData::ParseUtc(const std::string& text, std::time_t* out) {
    int y, mo, d, h, mi, s;
    char tail;
    // The final %c is there to fail: exactly 6 conversions means that nothing follows the seconds,
    // while a trailing character would make it 7.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    // Refuses unpadded fields, such as a one-digit month, which sscanf accepts.
    if (text.size() != 19) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // As an example, 30 February turns into a day in March, so formatting the result gives a
    // different text and the input is refused. `out` is written only after this check.
    const std::time_t t = timegm(&tm);
    // timegm normalises out-of-range fields; a valid text survives the round trip unchanged.
    if (FormatUtc(t) != text) return false;
    if (out) *out = t;
    return true;
}

void UserData::OnBeforeSerialize() { lastActiveTime = FormatUtc(utcNow()); }

void UserData::OnAfterDeserialize() {
    isDifferentDayFromLastSession = false;
    // Counts each load that runs, including a forced reload, as a session.
    session += 1;
    std::time_t last = 0;
    if (ParseUtc(lastActiveTime, &last)) {
        std::tm a{}, b{};
        const std::time_t now = utcNow();
        gmtime_r(&now, &a);
        gmtime_r(&last, &b);
        // Compares UTC calendar days, not elapsed time: 23:59 followed by 00:01 is a new day. An
        // absence of five days still adds only 1 to dayActive.
        if (a.tm_year != b.tm_year || a.tm_yday != b.tm_yday) {
            isDifferentDayFromLastSession = true;
            dayActive += 1;
        }
    } else if (dayActive == 0) {
        // A new record has no readable last time, so its first day becomes 1 without being flagged
        // as a different day. A record that already has days keeps its count.
        dayActive = 1;
    }
    auto has = [this](const char* id) {
        return std::find(unlockCharacterIds.begin(), unlockCharacterIds.end(), id) != unlockCharacterIds.end();
    };
    // Tests the unlock list, not the selection: when the default skin has to be added it is also
    // selected, replacing the stored choice. Once it is in the list, later loads leave the
    // player's selection alone.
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
    // There is one slot for this copy, so a later damaged profile overwrites an earlier one.
    prefs.SetString(UserData::kBadPrefsKey, text);
    std::string file;
    if (World::HasCurrent() && !World::Current().Settings().dataDir.empty()) {
        file = World::Current().DataPath(UserData::kBadFileName);
        if (!Preferences::WriteFileAtomically(file, text, true)) file = "(file write failed)";
    }
    // Saved at once, while the original key still holds the damaged text, so the copy is stored
    // before a fresh profile can be written over it.
    prefs.Save();
    Log::Error(Str("profile: the stored \"", UserData::kPrefsKey, "\" is damaged (", why,
                   "); kept aside as preference \"", UserData::kBadPrefsKey, "\"", file.empty() ? "" : " and " + file));
}

}  // namespace

bool UserData::Load(bool forceReload) {
    if (isLoaded && !forceReload) return false;
    // Stays null on a first run, an unusable text or a missing world; each of these ends in a new
    // record below.
    std::unique_ptr<UserData> loaded;
    if (World::HasCurrent()) {
        Preferences& prefs = GamePrefs::Get();
        const std::string text = prefs.GetString(kPrefsKey, "");
        if (!text.empty()) {
            std::string damage;
            loaded = FromJsonText(text, &damage);
            if (!loaded) {
                KeepAside(prefs, text, damage + "; a new profile starts");
            } else if (!damage.empty()) {
                // The record is still used here, but the next Save drops the unreadable values, so
                // the whole text is kept first.
                KeepAside(prefs, text, damage + "; those members start from their new-profile values");
            }
        } else if (prefs.HasKey(kPrefsKey) && !prefs.Data()[kPrefsKey].is_string()) {
            // Reached when the key exists but holds something other than a string, such as a
            // number; its JSON form is what gets kept. A missing key is a plain first start and
            // reports nothing.
            KeepAside(prefs, prefs.Data()[kPrefsKey].dump(), "not a text; a new profile starts");
        }
    } else {
        Log::Error("profile: no world, so no stored preferences; the profile lives in memory only");
    }
    // Replaces the previous record, so pointers and references to it taken before a forced reload
    // no longer hold.
    current = loaded ? std::move(loaded) : std::make_unique<UserData>();
    current->OnAfterDeserialize();
    isLoaded = true;
    return true;
}

bool UserData::Save() {
    // False here means that there was nothing to write, not that a write failed.
    if (!current || !isLoaded) return false;
    if (!World::HasCurrent()) return false;
    // Must come before ToJsonText, because the stamped time is part of the text and the next
    // launch compares its day with it.
    current->OnBeforeSerialize();
    Preferences& prefs = GamePrefs::Get();
    prefs.SetString(kPrefsKey, current->ToJsonText());
    return prefs.Save();
}

void UserData::Unload() {
    // Both are cleared together: were isLoaded left true, Loaded() would call Load(false), get an
    // early return and dereference a null record.
    current.reset();
    isLoaded = false;
}

}  // namespace hideout
