#pragma once
// UiShapes: white, anti-aliased shape textures for user-interface images (tint them with the
// image's colour): rounded rectangles, discs, stars and arrows. There is no nine-slice image, so a
// rounded rectangle gets a texture of its own size, at half the reference resolution; each shape
// is made once and shared (the cache holds every size asked for, which the layouts bound).
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace hideout {

class Texture;

class UiShapes {
public:
    // A rectangle of `size` canvas units with corners of `radius` canvas units (0: square).
    static std::shared_ptr<Texture> RoundedRect(vec2 size, float radius);
    // Coverage of a polygon (convex or star-shaped about its centre) in an n x n texture, sampled
    // 4 x 4 per pixel; points in 0..1 texture space, rows running down. Not cached.
    static std::shared_ptr<Texture> Polygon(int n, const std::vector<vec2>& points);
    // A five-pointed star, first point up.
    static std::shared_ptr<Texture> Star();
    // A broad arrow head pointing along +x (rotate the image to aim it).
    static std::shared_ptr<Texture> Arrow();
};

}  // namespace hideout
