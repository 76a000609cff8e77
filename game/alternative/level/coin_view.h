#pragma once
// CoinView: a coin of a level. It spins (one degree about each of its local axes a frame) until it
// is collected; `value` coins are credited per pickup. Collected, it stops (a disabled coin counts
// as taken until its level is loaded again), shakes its scale for `_shakeScaleDuration` seconds
// and then shrinks to nothing over `_hideScaleDuration`.
#include "engine/core/component.h"

namespace hideout::alt {

class CoinView : public Component {
public:
    int value = 1;
    float _shakeScaleDuration = 1.0f;  // [s]
    float _hideScaleDuration = 0.25f;  // [s]

    void Update() override;
    void Collect();
    bool IsCollected() const { return !Enabled(); }
};

}  // namespace hideout::alt
