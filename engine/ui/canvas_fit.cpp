/*
 * Recomputes the canvas's width-height blend on Awake and every Update, so a resized window is
 * picked up.
 */
#include "engine/ui/canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace hideout {

float CanvasFit::MatchFor(float width, float height, float refWidth, float refHeight, float minHeight) {
    constexpr float kEven = 0.5f;
    if (width <= 0 || height <= 0 || refWidth <= 0 || refHeight <= 0) return kEven;
    const float logW = std::log2(width / refWidth), logH = std::log2(height / refHeight);
    const float evenScale = std::exp2((logW + logH) * 0.5f);
    // Equal logarithms mean every blend gives the same scale, and would divide by zero below.
    if (height / evenScale >= minHeight || logH == logW) return kEven;
    // The scale that gives exactly minHeight units, as a blend between the two ratios.
    const float wanted = std::log2(height / minHeight);
    // For 1080 x 1080 pixels against 1080 x 1920, the even scale 0.75 leaves 1440 units; a blend
    // of 1 gives 0.5625 and the full 1920.
    return std::clamp((wanted - logW) / (logH - logW), kEven, 1.0f);
}

void CanvasFit::Apply() {
    if (!canvas) return;
    const Screen& s = GetWorld().screen;
    canvas->matchWidthOrHeight = MatchFor(float(s.width), float(s.height), canvas->referenceResolution.x,
                                          canvas->referenceResolution.y, minHeight);
}

}  // namespace hideout
