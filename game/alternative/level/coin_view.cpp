#include "game/alternative/level/coin_view.h"

#include "engine/core/transform.h"

namespace hideout::alt {

void CoinView::Update() {
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * EulerToQuat(vec3(1.0f, 1.0f, 1.0f)));
}

}  // namespace hideout::alt
