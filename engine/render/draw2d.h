#pragma once
// Screen-space drawing for the user interface. The UI submits quads every frame in back-to-front
// order; the renderer draws them over the 3D image in that order and clears the list. Positions
// are window pixels, origin top-left, y down. Headless, the list is kept and cleared the same way
// so tests can inspect what would be drawn.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hideout {

struct Quad2D {
    vec2 corners[4];                                // top-left, top-right, bottom-right, bottom-left
    vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // texture coordinates, v down
    Color color{1.0f};                              // multiplies the texture
    TextureRef texture;                             // empty = plain colour
    bool alphaMask = false;                         // texture's red channel is coverage (font atlases)
    // Scissor rectangle in pixels (x, y, width, height); width <= 0 = none.
    vec4 clip{0, 0, 0, 0};
};

class Draw2DList {
public:
    void Submit(const Quad2D& q) { quads_.push_back(q); }
    // Axis-aligned rectangle helper.
    void SubmitRect(vec2 topLeft, vec2 size, Color color, TextureRef texture = {});
    const std::vector<Quad2D>& Quads() const { return quads_; }
    void Clear() { quads_.clear(); }

private:
    std::vector<Quad2D> quads_;
};

}  // namespace hideout
