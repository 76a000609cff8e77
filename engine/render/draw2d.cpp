/*
 * Builds an axis-aligned quad, corners clockwise on screen from the top left, and appends it to
 * the frame's draw list.
 */
#include "engine/render/draw2d.h"

namespace hideout {

void Draw2DList::SubmitRect(vec2 topLeft, vec2 size, Color color, TextureRef texture) {
    Quad2D q;
    q.corners[0] = topLeft;
    q.corners[1] = topLeft + vec2(size.x, 0);
    q.corners[2] = topLeft + size;
    q.corners[3] = topLeft + vec2(0, size.y);
    q.color = color;
    q.texture = std::move(texture);
    quads_.push_back(std::move(q));
}

}  // namespace hideout
