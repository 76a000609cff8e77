#pragma once
// Scene-wide render settings: fog and ambient light. The background is each camera's clear colour.
#include "engine/core/math.h"

namespace hideout {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fogEnabled = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.78f, 0.86f, 0.95f, 1.0f};
    float fogStartDistance = 25.0f;  // [m] linear fog
    float fogEndDistance = 90.0f;    // [m]
    float fogDensity = 0.01f;        // exponential fog
    // Light that reaches every surface; high for the soft, bright look.
    Color ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
    float ambientIntensity = 1.0f;
};

}  // namespace hideout
