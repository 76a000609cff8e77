#pragma once
// Light: the scene's directional light. It shines along its Transform's forward direction.
// The first enabled light found is used; ambient light lives in RenderSettings.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hideout {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    // World direction the light travels in (the transform's forward).
    vec3 Direction() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hideout
