#pragma once
// PaintPuddle: a puddle's trigger volume. Hiders standing in it stop printing; a hider that steps
// out starts a trail of footprints in the puddle's colour. The colour is shown on the puddle's
// renderer through its property block, leaving the shared material untouched.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Collider;
class FootStepParticleController;
class Renderer;

class PaintPuddle : public Component {
public:
    Ref<Renderer> renderer;
    Color color{1.0f};
    float fadeDuration = 5.0f;   // [s] life of each print
    float stickDuration = 3.0f;  // [s] prints fade out over this time after leaving

    void UpdateMaterialProperty();

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

}  // namespace hideout
