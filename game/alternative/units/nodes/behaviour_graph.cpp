/*
 * Turns behaviour graph files into animator controllers whose states carry nodes. Load first
 * registers one reader per node type, then reads the file, checks its outer shape and passes the
 * document to AnimatorController::FromJson. Each reader checks its own settings and returns a
 * factory holding the resulting values. Trouble takes one of two ways: what makes a graph unusable
 * goes to the caller's error list with a null result, while a bad setting or a state without a way
 * out is only logged.
 */
#include "game/alternative/units/nodes/behaviour_graph.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller.h"
#include "game/alternative/core/log.h"
#include "game/alternative/units/nodes/go_to_last_seen_player_position_node.h"
#include "game/alternative/units/nodes/go_to_random_point_in_radius_node.h"
#include "game/alternative/units/nodes/path_to_node.h"
#include "game/alternative/units/nodes/path_to_random_position_node.h"
#include "game/alternative/units/nodes/rotate_by_node.h"
#include "game/alternative/units/nodes/rotate_to_player_node.h"
#include "game/alternative/units/nodes/time_node.h"

namespace hideout::alt {
namespace {

// 1,048,576 bytes; a file of exactly this size still passes, since Load refuses only larger ones.
constexpr size_t kMaxFileBytes = 1u << 20;
constexpr float kMaxValue = 3600.0f;  // seconds, degrees and metres alike

// Unknown settings are warned about, so a misspelt one is not silently ignored.
void WarnUnknown(const nlohmann::json& entry, std::initializer_list<std::string_view> known, const std::string& where) {
    // "type" and "comment" are accepted on every node, so callers list only the settings of their
    // own type.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type" || it.key() == "comment") continue;
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) Log::Warning(Str(where, ".", it.key(), ": unknown setting; ignored"));
    }
}

// A number setting within [min, max], else its default (reported).
float Number(const nlohmann::json& entry, const char* key, float fallback, float min, float max,
             const std::string& where) {
    // An absent key is normal and gives the default silently; only a value that is present but
    // unusable is logged.
    const auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    // The type test comes first because get<double> throws on a value that is not a number. The
    // range is checked as a double, before narrowing to float, so 1e300 is refused instead of
    // overflowing. Both ends are allowed: with 0..3600, a radius of 0 is kept and -1 gives the
    // default 3.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
        Log::Warning(Str(where, ".", key, ": expected a number in ", min, "..", max, "; using ", fallback));
        return fallback;
    }
    return it->get<float>();
}

// A point is taken whole or not at all: [5, 0, 2000] becomes [0, 0, 0], not [5, 0, 0].
vec3 Point(const nlohmann::json& entry, const char* key, const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end()) return vec3(0.0f);
    bool ok = it->is_array() && it->size() == 3;
    // Testing ok in the loop condition keeps the indexing to arrays of exactly three elements and
    // stops at the first bad one.
    for (size_t i = 0; ok && i < 3; ++i)
        ok =
            (*it)[i].is_number() && std::isfinite((*it)[i].get<double>()) && std::abs((*it)[i].get<double>()) <= 1000.0;
    if (!ok) {
        Log::Warning(Str(where, ".", key, ": expected [x, y, z] within +-1000; using [0, 0, 0]"));
        return vec3(0.0f);
    }
    return vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

template <class N, class... Args>
StateMachineBehaviourFactory Maker(Args... args) {
    // The settings are captured by value, so the factory does not depend on the JSON document
    // after loading, and each call builds a separate node with the same settings.
    return [args...] { return std::make_unique<N>(args...); };
}

// One behaviour on one state of any layer is enough; states without any are allowed beside it.
bool HasNode(const AnimatorController& c) {
    for (const auto& layer : c.Layers())
        for (const auto& state : layer.states)
            if (!state.behaviours.empty()) return true;
    return false;
}

}  // namespace

void BehaviourGraph::RegisterNodeTypes() {
    // The flag makes every call after the first return at once, so Load can call this each time
    // without registering the readers again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using J = nlohmann::json;
    // The name given here is the "type" a graph file uses, so renaming it also means changing the
    // files.
    AnimatorController::RegisterBehaviourReader("PathToNode", [](const J& j, const std::string& where) {
        WarnUnknown(j, {"position"}, where);
        return Maker<PathToNode>(Point(j, "position", where));
    });
    AnimatorController::RegisterBehaviourReader(
        "GoToRandomPointInRadiusNode", [](const J& j, const std::string& where) {
            WarnUnknown(j, {"radius"}, where);
            return Maker<GoToRandomPointInRadiusNode>(Number(j, "radius", 3.0f, 0.0f, kMaxValue, where));
        });
    AnimatorController::RegisterBehaviourReader("GoToLastSeenPlayerPositionNode",
                                                [](const J& j, const std::string& where) {
                                                    // With an empty list, every key but "type" and
                                                    // "comment" is warned about.
                                                    WarnUnknown(j, {}, where);
                                                    return Maker<GoToLastSeenPlayerPositionNode>();
                                                });
    AnimatorController::RegisterBehaviourReader("PathToRandomPositionNode", [](const J& j, const std::string& where) {
        WarnUnknown(j, {}, where);
        return Maker<PathToRandomPositionNode>();
    });
    AnimatorController::RegisterBehaviourReader("TimeNode", [](const J& j, const std::string& where) {
        WarnUnknown(j, {"time"}, where);
        return Maker<TimeNode>(Number(j, "time", 1.0f, 0.0f, kMaxValue, where));
    });
    AnimatorController::RegisterBehaviourReader("RotateToPlayerNode", [](const J& j, const std::string& where) {
        WarnUnknown(j, {"time"}, where);
        return Maker<RotateToPlayerNode>(Number(j, "time", 1.0f, 0.0f, kMaxValue, where));
    });
    // The only numeric setting here that may be negative; the limits allow ten full turns either
    // way.
    AnimatorController::RegisterBehaviourReader("RotateByNode", [](const J& j, const std::string& where) {
        WarnUnknown(j, {"angle"}, where);
        return Maker<RotateByNode>(Number(j, "angle", 90.0f, -kMaxValue, kMaxValue, where));
    });
}

std::shared_ptr<AnimatorController> BehaviourGraph::Load(const std::string& path, const std::string& name,
                                                         std::vector<std::string>& errors) {
    // Must come before FromJson, which needs the readers to make nodes out of the states'
    // behaviours.
    RegisterNodeTypes();
    // Binary mode keeps line endings untranslated, so the size checked below is the file's own
    // byte count.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(Str(name, ": file: cannot be read"));
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (text.size() > kMaxFileBytes) {
        errors.push_back(Str(name, ": file: is larger than ", kMaxFileBytes, " bytes"));
        return nullptr;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so syntax errors are reported by the same "layers" message. The tests run from left
    // to right so that "layers" is looked up only once it is known to exist.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
        errors.push_back(Str(name, ": layers: expected an animator controller with at least one layer"));
        return nullptr;
    }
    auto controller = AnimatorController::FromJson(doc, name);
    if (!HasNode(*controller)) {
        errors.push_back(Str(name, ": layers: no state holds a node; the units would stand still"));
        return nullptr;
    }
    // A node's state must be left through an exit-time transition: nothing else sets the graph's
    // parameters, and a state without a way out would end the unit's behaviour there.
    const auto& layer = controller->Layers()[0];
    // A transition counts if it starts at this state or at any state, has an exit time and carries
    // no condition. A state whose one exit-time transition also has a condition is therefore still
    // warned about. The controller is returned regardless.
    for (size_t s = 0; s < layer.states.size(); ++s) {
        bool out = false;
        for (const auto& t : layer.transitions)
            if ((t.fromAnyState || t.fromIndex == int(s)) && t.hasExitTime && t.conditions.empty()) out = true;
        if (!out)
            Log::Warning(Str(name, ": layers[0].states: '", layer.states[s].name,
                             "' has no exit-time transition out; a unit that reaches it stays there"));
    }
    return controller;
}

}  // namespace hideout::alt
