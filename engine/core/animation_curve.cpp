/*
 * Evaluates keyframed curves and builds them from code or JSON. It relies on the keys being sorted
 * by time: the constructors sort them and AddKey inserts in order, so lookups can use binary
 * search. Evaluate folds an outside time into the key range, finds the segment around it and
 * blends its two keys. FromJson sends its keys through AddKey and so gets the checks for finite
 * values and repeated times, which the constructors do not make.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hideout {
namespace {

// Maps `t` into [start, start + length] by the wrap mode.
float Wrap(float t, float start, float length, CurveWrapMode mode) {
    // length must be above zero, as Loop and PingPong divide by it; Evaluate returns early
    // otherwise.
    const float rel = t - start;
    switch (mode) {
        case CurveWrapMode::Clamp:
            return std::clamp(t, start, start + length);
        case CurveWrapMode::Loop:
            // floor rounds down for negative values too, so times before the start wrap correctly:
            // with start 0 and length 2, -0.5 becomes 1.5.
            return start + (rel - std::floor(rel / length) * length);
        case CurveWrapMode::PingPong: {
            const float period = 2.0f * length;
            float r = rel - std::floor(rel / period) * period;
            // The second half of the period runs backwards: with start 0 and length 2, time 3
            // gives 4 - 3 = 1.
            if (r > length) r = period - r;
            return start + r;
        }
    }
    return t;
}

bool ParseWrap(const nlohmann::json& j, const char* field, CurveWrapMode& out, std::string_view where) {
    // A missing field is no error and leaves the mode as it is.
    if (!j.contains(field)) return true;
    const auto& v = j[field];
    const std::string s = v.is_string() ? v.get<std::string>() : std::string();
    if (s == "Clamp")
        out = CurveWrapMode::Clamp;
    else if (s == "Loop")
        out = CurveWrapMode::Loop;
    else if (s == "PingPong")
        out = CurveWrapMode::PingPong;
    else {
        Log::Warning(
            Str(where, ": curve field '", field, "' must be \"Clamp\", \"Loop\" or \"PingPong\"; using Clamp"));
        return false;
    }
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
    // A stable sort keeps keys of equal time in the order given, which allows a jump: Evaluate
    // approaches the first of them and, at that time, continues from the last.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // A cubic whose tangents both equal the slope is a straight line; from (0, 0) to (2, 4) the
    // slope is 2. Equal times would divide by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN and infinity cannot be placed between keys, so they give the first value.
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float length = end - start;
    if (length <= 0.0f) return keys_.front().value;
    if (time < start)
        time = Wrap(time, start, length, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, length, postWrapMode);

    // First key strictly after `time`; the segment is [it-1, it].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // A time at the last key lands here, since no key is strictly later; clamping beyond the end
    // does this.
    if (it == keys_.end()) return keys_.back().value;
    if (it == keys_.begin()) return keys_.front().value;
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // The step case must leave before the formula, where 0 times infinity would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // s runs from 0 to 1 across the segment. Tangents are slopes per time unit, hence the factor
    // dt below. With flat tangents from (0, 0) to (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625
    // and the value 1.5625.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Log::Warning("AnimationCurve.AddKey: time and value must be finite");
        return -1;
    }
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key that is not earlier, so a repeated time can only be here.
    // Inserting at this spot keeps the order: with keys at 0, 1 and 3, a key at 2 gets index 2.
    if (it != keys_.end() && it->time == key.time) return -1;
    const auto inserted = keys_.insert(it, key);  // begin() only after the insert may reallocate
    return int(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= int(keys_.size())) return;
    // Later keys move down by one index.
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= int(keys_.size()) || keys_.size() < 2) return;
    const size_t i = size_t(index);
    // An end key stands in for its missing neighbour, which gives a one-sided slope. For (0, 0),
    // (1, 3), (2, 4) the middle key gets 4 / 2 = 2 and the first gets 3.
    const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& b = keys_[i + 1 < keys_.size() ? i + 1 : i];
    const float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
    keys_[i].inTangent = keys_[i].outTangent = slope;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& j, std::string_view where) {
    AnimationCurve curve;
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        Log::Warning(Str(where, ": a curve needs a \"keys\" array"));
        return curve;
    }
    const auto& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        // Size and number types are checked first because get would throw on another type.
        bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
        if (ok)
            for (const auto& n : k) ok = ok && n.is_number();
        if (!ok) {
            Log::Warning(Str(where, ": curve key ", i, " must be [time, value] or [time, value, in, out]; skipped"));
            continue;
        }
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        // AddKey sorts each key in, so the file may list them in any order.
        if (curve.AddKey(key) < 0)
            Log::Warning(Str(where, ": curve key ", i, " repeats a time or is not finite; skipped"));
    }
    ParseWrap(j, "preWrap", curve.preWrapMode, where);
    ParseWrap(j, "postWrap", curve.postWrapMode, where);
    return curve;
}

}  // namespace hideout
