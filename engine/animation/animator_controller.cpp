/*
 * Builds the state graph that Animators share, either call by call or from a JSON file.
 * Parameters, layers, states and transitions refer to each other by name while the graph grows,
 * and adding one clears prepared_ and raises revision_. Prepare then turns the names into indices
 * and hashes and drops transitions it cannot resolve, so it has to run after the last building
 * call and before the indices are used. Load parses a file and passes it to FromJson, which goes
 * through the same building calls and ends with Prepare. Behaviour types named in JSON come from
 * one process-wide registry, so they must be registered before a controller that uses them is
 * loaded.
 */
#include "engine/animation/animator_controller.h"

#include <array>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hideout {

namespace {

// Lookup table for the reflected CRC-32: entry i is the remainder after shifting byte i out bit by
// bit. For i = 128, seven shifts bring c down to 1 and the eighth finds the low bit set, so the
// entry is 0xEDB88320 itself.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
// Computed at compile time, so hashing already works inside the initializers of other static
// objects.
constexpr auto kCrcTable = MakeCrcTable();

// The static is created on the first call, so types can be registered from static initializers in
// any order.
std::map<std::string, AnimatorController::JsonBehaviourReader, std::less<>>& BehaviourTypes() {
    static std::map<std::string, AnimatorController::JsonBehaviourReader, std::less<>> types;
    return types;
}

}  // namespace

// Standard CRC-32 of the raw bytes, so upper and lower case give different hashes. The cast to int
// makes about half of the hashes negative: "123456789" gives 0xCBF43926, which is -873187034. A
// negative hash is therefore valid and must not be taken for "not found".
int AnimatorStringToHash(std::string_view name) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : name) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
    return int(c ^ 0xFFFFFFFFu);
}

// Compares the stored hashes, which are as fresh as the last AddState or Prepare. The first state
// that matches by either hash wins, so a short name shared by two states finds the earlier one.
int AnimatorControllerLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return int(i);
    return -1;
}

// Matches the plain state name only: with a layer "Base Layer", "idle" is found but "Base
// Layer.idle" gives -1, although the hash overload accepts the hash of either form.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

// Parameters are only appended, so a returned index stays good for the controller's life. A
// repeated name gives back the existing index and keeps the type it was first added with.
int AnimatorController::AddParameter(std::string paramName, AnimatorControllerParameterType type) {
    if (int existing = FindParameter(paramName); existing >= 0) {
        Log::Warning(Str("AnimatorController '", name, "': parameter '", paramName, "' added twice"));
        return existing;
    }
    AnimatorControllerParameter p;
    // Hashed before the move below empties paramName.
    p.nameHash = AnimatorStringToHash(paramName);
    p.name = std::move(paramName);
    p.type = type;
    parameters_.push_back(std::move(p));
    prepared_ = false;
    ++revision_;
    return int(parameters_.size()) - 1;
}

// For a repeated name AddParameter returns the old index, so v replaces that parameter's bool
// default while its type stays as it was. AddFloat and AddInt work the same way on their own
// default field.
int AnimatorController::AddBool(std::string n, bool v) {
    int i = AddParameter(std::move(n), AnimatorControllerParameterType::Bool);
    parameters_[size_t(i)].defaultBool = v;
    return i;
}
int AnimatorController::AddFloat(std::string n, float v) {
    int i = AddParameter(std::move(n), AnimatorControllerParameterType::Float);
    parameters_[size_t(i)].defaultFloat = v;
    return i;
}
int AnimatorController::AddInt(std::string n, int v) {
    int i = AddParameter(std::move(n), AnimatorControllerParameterType::Int);
    parameters_[size_t(i)].defaultInt = v;
    return i;
}
int AnimatorController::AddTrigger(std::string n) {
    return AddParameter(std::move(n), AnimatorControllerParameterType::Trigger);
}

// Names are not checked for duplicates; FindLayer returns the first layer with a given name.
int AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    AnimatorControllerLayer l;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    layers_.push_back(std::move(l));
    prepared_ = false;
    ++revision_;
    return int(layers_.size()) - 1;
}

// Bad arguments are repaired, not refused, because the caller must get a usable reference.
// AddState(2, ...) on an empty controller first creates layer 0, then logs that layer 2 is missing
// and adds the state to layer 0. Duplicate state names are not checked here, and name lookups then
// find the first one.
AnimatorState& AnimatorController::AddState(int layer, std::string stateName, float length, bool loop) {
    if (layers_.empty()) AddLayer("Base Layer");
    if (layer < 0 || layer >= int(layers_.size())) {
        Log::Error(Str("AnimatorController '", name, "': AddState on missing layer ", layer, "; using layer 0"));
        layer = 0;
    }
    // Taken only after the AddLayer call above, which can move the elements of layers_.
    auto& l = layers_[size_t(layer)];
    if (length <= 0) {
        Log::Warning(
            Str("AnimatorController '", name, "': state '", stateName, "' has length ", length, "; using 1 s"));
        length = 1.0f;
    }
    AnimatorState s;
    // Both hashes are needed before stateName is moved into the state. Prepare computes them
    // again, which covers a name changed through the returned reference before then.
    s.shortNameHash = AnimatorStringToHash(stateName);
    s.fullPathHash = AnimatorStringToHash(l.name + "." + stateName);
    s.name = std::move(stateName);
    s.length = length;
    s.loop = loop;
    l.states.push_back(std::move(s));
    prepared_ = false;
    ++revision_;
    return l.states.back();
}

// Only stores the name, so the state may be added later; Prepare looks it up and falls back to the
// first state when it is missing.
void AnimatorController::SetDefaultState(int layer, std::string stateName) {
    if (layer < 0 || layer >= int(layers_.size())) {
        Log::Error(Str("AnimatorController '", name, "': SetDefaultState on missing layer ", layer));
        return;
    }
    layers_[size_t(layer)].defaultState = std::move(stateName);
    prepared_ = false;
    ++revision_;
}

// Neither name is checked here, so transitions can be added before their states. The new
// transition has no exit time and no conditions, and the caller must set at least one of them
// through the reference or Prepare drops it. An index outside the layers goes to layer 0.
AnimatorStateTransition& AnimatorController::AddTransition(int layer, std::string from, std::string to) {
    if (layers_.empty()) AddLayer("Base Layer");
    if (layer < 0 || layer >= int(layers_.size())) layer = 0;
    AnimatorStateTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    layers_[size_t(layer)].transitions.push_back(std::move(t));
    prepared_ = false;
    ++revision_;
    return layers_[size_t(layer)].transitions.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(int layer, std::string to) {
    auto& t = AddTransition(layer, "", std::move(to));
    // With this flag set, Prepare skips the source lookup, so the empty source name passed above
    // is not reported as unknown.
    t.fromAnyState = true;
    return t;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return int(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == n) return int(i);
    return -1;
}

// Works through every layer again after any building call, since each of those clears prepared_.
// Edits made through the references from AddState or AddTransition do not clear it, so finish them
// before this runs. revision_ stays unchanged, because resolving names must not look like a new
// graph to Animators that are already bound.
void AnimatorController::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    for (auto& l : layers_) {
        // Hashes follow the layer's current name (it may have been renamed after AddState).
        for (auto& s : l.states) {
            s.shortNameHash = AnimatorStringToHash(s.name);
            s.fullPathHash = AnimatorStringToHash(l.name + "." + s.name);
            s.tagHash = s.tag.empty() ? 0 : AnimatorStringToHash(s.tag);
            // Written as a negated test so that NaN is replaced too; the length <= 0 check in
            // AddState lets NaN through.
            if (!(s.length > 0)) s.length = 1.0f;
        }
        // The first state is the fallback and -1 marks a layer without states. With states idle
        // and walk, a default of "walk" gives 1, while an unknown "run" keeps 0.
        l.defaultStateIndex = l.states.empty() ? -1 : 0;
        if (!l.defaultState.empty()) {
            int d = l.FindState(l.defaultState);
            if (d < 0)
                Log::Warning(Str("AnimatorController '", name, "': layer '", l.name, "' default state '",
                                 l.defaultState, "' does not exist; using the first state"));
            else
                l.defaultStateIndex = d;
        }
        // Survivors move into a new list, so a dropped transition is gone for good and is not
        // reported again by a later Prepare.
        std::vector<AnimatorStateTransition> kept;
        kept.reserve(l.transitions.size());
        for (auto& t : l.transitions) {
            std::string where = Str("AnimatorController '", name, "': layer '", l.name, "' transition ",
                                    t.fromAnyState ? std::string("any state") : "'" + t.from + "'", " -> '", t.to, "'");
            t.toIndex = l.FindState(t.to);
            // -1 is the normal source index of an any-state transition, which is why the source
            // check below leaves those out.
            t.fromIndex = t.fromAnyState ? -1 : l.FindState(t.from);
            // The checks only clear this flag and go on, so a transition with several mistakes
            // gets a warning for each of them in one run.
            bool ok = true;
            if (t.toIndex < 0) {
                Log::Warning(where + ": unknown destination state; transition dropped");
                ok = false;
            }
            if (!t.fromAnyState && t.fromIndex < 0) {
                Log::Warning(where + ": unknown source state; transition dropped");
                ok = false;
            }
            // Nothing would say when such a transition may start. A JSON transition also ends up
            // here when its only condition was skipped for an unknown mode.
            if (!t.hasExitTime && t.conditions.empty()) {
                Log::Warning(where + ": has neither exit time nor conditions; transition dropped");
                ok = false;
            }
            // One unknown parameter drops the whole transition. Dropping just the condition would
            // let the transition start with fewer requirements than were written.
            for (auto& c : t.conditions) {
                c.parameterIndex = FindParameter(c.parameter);
                if (c.parameterIndex < 0) {
                    Log::Warning(where + ": unknown parameter '" + c.parameter + "'; transition dropped");
                    ok = false;
                }
            }
            if (ok) kept.push_back(std::move(t));
        }
        // Any-state transitions are tried before the source state's own ones.
        std::stable_partition(kept.begin(), kept.end(),
                              [](const AnimatorStateTransition& t) { return t.fromAnyState; });
        // The partition is stable, so each group keeps its written order: own A, any B, own C, any
        // D becomes B, D, A, C.
        l.transitions = std::move(kept);
    }
}

// Wraps the factory as a reader. The outer lambda runs once per JSON entry at load time, the inner
// one each time an instance is made.
void AnimatorController::RegisterBehaviourType(std::string typeName, JsonBehaviourFactory factory) {
    RegisterBehaviourReader(std::move(typeName),
                            [factory = std::move(factory)](const nlohmann::json& settings, const std::string&) {
                                // Settings are captured by value because the parsed document is
                                // gone once Load returns, while Animators may still ask for
                                // instances much later.
                                return StateMachineBehaviourFactory([factory, settings] { return factory(settings); });
                            });
}

// Registering a name again replaces the earlier reader; controllers already loaded keep the
// factories they were given.
void AnimatorController::RegisterBehaviourReader(std::string typeName, JsonBehaviourReader reader) {
    BehaviourTypes()[std::move(typeName)] = std::move(reader);
}

namespace {

// Reads one optional field. A missing key, a null, or a j that is not an object gives the fallback
// silently, while a value of the wrong type also logs a warning. Numbers convert among themselves,
// so 2.7 read as int gives 2, but 1 read as bool counts as the wrong type.
template <class T>
T Field(const nlohmann::json& j, const char* key, T fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        Log::Warning(Str(where, ": field '", key, "' has the wrong type; using the default"));
        return fallback;
    }
}

// Names match exactly, including case; out is left untouched when false is returned.
bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, m] : kModes)
        if (s == n) {
            out = m;
            return true;
        }
    return false;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, std::string_view source) {
    auto c = std::make_shared<AnimatorController>();
    std::string src(source);
    if (!data.is_object()) {
        Log::Error(Str(src, ": an animator controller must be a JSON object; using an empty controller"));
        return c;
    }
    c->name = Field<std::string>(data, "name", src, src);
    if (auto it = data.find("parameters"); it != data.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            std::string where = Str(src, ": parameters[", i, "]");
            // An entry that is not an object also ends up without a name here, so the check below
            // skips it.
            std::string n = Field<std::string>(p, "name", "", where);
            std::string type = Field<std::string>(p, "type", "bool", where);
            if (n.empty()) {
                Log::Warning(where + ": no name; skipped");
                continue;
            }
            if (type == "bool")
                c->AddBool(n, Field<bool>(p, "default", false, where));
            else if (type == "float")
                c->AddFloat(n, Field<float>(p, "default", 0.0f, where));
            else if (type == "int")
                c->AddInt(n, Field<int>(p, "default", 0, where));
            else if (type == "trigger")
                c->AddTrigger(n);
            else
                Log::Warning(where + ": unknown type '" + type + "' (bool, float, int, trigger); skipped");
        }
    }
    auto layers = data.find("layers");
    if (layers == data.end() || !layers->is_array()) {
        Log::Warning(Str(src, ": no 'layers' array; the controller has no states"));
        return c;
    }
    for (size_t li = 0; li < layers->size(); ++li) {
        const auto& lj = (*layers)[li];
        std::string lwhere = Str(src, ": layers[", li, "]");
        // Each array element adds a layer, even a malformed one, so layer equals li and the
        // indices match the file.
        int layer = c->AddLayer(Field<std::string>(lj, "name", li == 0 ? "Base Layer" : Str("Layer ", li), lwhere),
                                Field<float>(lj, "weight", 1.0f, lwhere));
        // Written directly, without SetDefaultState, since AddLayer has just cleared prepared_ and
        // raised revision_. The states are not read yet; Prepare resolves the name.
        c->layers_[size_t(layer)].defaultState = Field<std::string>(lj, "defaultState", "", lwhere);
        if (auto st = lj.find("states"); st != lj.end() && st->is_array()) {
            for (size_t si = 0; si < st->size(); ++si) {
                const auto& sj = (*st)[si];
                std::string where = Str(lwhere, ".states[", si, "]");
                std::string n = Field<std::string>(sj, "name", "", where);
                if (n.empty()) {
                    Log::Warning(where + ": no name; skipped");
                    continue;
                }
                // Transitions find states by name, so a second state with the same name could
                // never be their target. The first one stays.
                if (c->layers_[size_t(layer)].FindState(n) >= 0) {
                    Log::Warning(where + ": state '" + n + "' appears twice; skipped");
                    continue;
                }
                // s points into the layer's state list and is good only until the next AddState,
                // so the state is filled completely within this pass.
                auto& s = c->AddState(layer, n, Field<float>(sj, "length", 1.0f, where),
                                      Field<bool>(sj, "loop", true, where));
                s.speed = Field<float>(sj, "speed", 1.0f, where);
                s.motion = Field<std::string>(sj, "motion", "", where);
                s.tag = Field<std::string>(sj, "tag", "", where);
                if (auto bs = sj.find("behaviours"); bs != sj.end() && bs->is_array()) {
                    for (size_t bi = 0; bi < bs->size(); ++bi) {
                        const auto& bj = (*bs)[bi];
                        const std::string bwhere = Str(where, ".behaviours[", bi, "]");
                        if (!bj.is_object()) {
                            Log::Warning(bwhere + ": a behaviour must be an object with a 'type'; skipped");
                            continue;
                        }
                        std::string type = Field<std::string>(bj, "type", "", bwhere);
                        auto& types = BehaviourTypes();
                        auto found = types.find(type);
                        if (found == types.end()) {
                            Log::Warning(bwhere + ": unknown behaviour type '" + type + "'; skipped");
                            continue;
                        }
                        // Read once, here; the factory it gives makes every Animator's instance.
                        StateMachineBehaviourFactory factory = found->second(bj, bwhere);
                        // An empty factory means that a reader refused the entry; the state itself
                        // stays. Types added through RegisterBehaviourType always give a non-empty
                        // one.
                        if (factory)
                            s.behaviours.push_back(std::move(factory));
                        else
                            Log::Warning(bwhere + ": the '" + type + "' behaviour cannot be made; skipped");
                    }
                }
            }
        }
        if (auto tr = lj.find("transitions"); tr != lj.end() && tr->is_array()) {
            for (size_t ti = 0; ti < tr->size(); ++ti) {
                const auto& tj = (*tr)[ti];
                std::string where = Str(lwhere, ".transitions[", ti, "]");
                std::string from = Field<std::string>(tj, "from", "", where);
                std::string to = Field<std::string>(tj, "to", "", where);
                // "any" and "Any State" are reserved as source names: a state called that cannot
                // be the source of an ordinary transition in JSON.
                bool any = from == "any" || from == "Any State" || Field<bool>(tj, "fromAnyState", false, where);
                auto& t = any ? c->AddAnyStateTransition(layer, to) : c->AddTransition(layer, from, to);
                t.hasExitTime = Field<bool>(tj, "hasExitTime", false, where);
                t.exitTime = Field<float>(tj, "exitTime", 1.0f, where);
                // A negative duration becomes 0, so -0.5 is stored as 0.
                t.duration = std::max(0.0f, Field<float>(tj, "duration", 0.25f, where));
                t.hasFixedDuration = Field<bool>(tj, "fixedDuration", false, where);
                t.offset = Field<float>(tj, "offset", 0.0f, where);
                t.canTransitionToSelf = Field<bool>(tj, "canTransitionToSelf", true, where);
                if (auto cs = tj.find("conditions"); cs != tj.end() && cs->is_array()) {
                    for (const auto& cj : *cs) {
                        AnimatorCondition cond;
                        std::string mode = Field<std::string>(cj, "mode", "If", where);
                        if (!ParseMode(mode, cond.mode)) {
                            Log::Warning(where + ": unknown condition mode '" + mode +
                                         "' (If, IfNot, Greater, Less, Equals, NotEqual); condition skipped");
                            // Only this condition is left out; the transition keeps its others.
                            continue;
                        }
                        cond.parameter = Field<std::string>(cj, "parameter", "", where);
                        cond.threshold = Field<float>(cj, "threshold", 0.0f, where);
                        t.conditions.push_back(std::move(cond));
                    }
                }
            }
        }
    }
    // Resolving here reports bad references at load time instead of when the first Animator binds.
    c->Prepare();
    return c;
}

// Never returns null: a file that cannot be opened or parsed gives an empty controller named after
// the path, so later messages still point to the file.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(Str("Animator controller file '", path, "' cannot be opened; using an empty controller"));
        auto c = std::make_shared<AnimatorController>();
        c->name = path;
        return c;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(
            Str("Animator controller file '", path, "' is not valid JSON (", e.what(), "); using an empty controller"));
        auto c = std::make_shared<AnimatorController>();
        c->name = path;
        return c;
    }
    // The path serves as the prefix of messages and as the controller's name when the JSON gives
    // none.
    return FromJson(j, path);
}

}  // namespace hideout
