#pragma once
// AnimationCurve: a value over time given by keyframes (time, value, in and out tangents) with
// cubic Hermite segments between them. A key whose out tangent (or the next key's in tangent) is
// infinite holds its value until the next key (a step). Outside the keys the wrap modes apply.
// Used as a tween ease (see Tween::SetEase) and by gameplay code for tuned response curves.
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hideout {

struct Keyframe {
    float time = 0.0f;  // [s] or any unit the curve's user picks
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

enum class CurveWrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;   // before the first key
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;  // after the last key

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A smooth S from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value `v` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    // Inserts a key in time order and returns its index; -1 (and no change) when a key already has
    // this time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(int index);
    // Sets the key's tangents to the slope between its neighbours (Catmull-Rom style).
    void SmoothTangents(int index);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return int(keys_.size()); }
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Reads {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "Clamp",
    // "postWrap": "Loop"} (tangents optional). Bad entries are logged naming `where` and skipped.
    static AnimationCurve FromJson(const nlohmann::json& j, std::string_view where);

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace hideout
