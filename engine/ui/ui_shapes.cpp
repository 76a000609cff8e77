/*
 * Computes shape coverage on the CPU and stores it as alpha. Rounded rectangles use the distance
 * to the nearest corner centre, while polygons count the sample points that fall inside. Star and
 * Arrow feed fixed outlines to Polygon and keep the result in a static. Callers of these two and
 * of RoundedRect share textures, so editing a returned one changes it for every holder.
 */
#include "engine/ui/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/texture.h"

namespace hideout {

std::shared_ptr<Texture> UiShapes::RoundedRect(vec2 size, float radius) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>> cache;
    const int w = std::max(2, int(std::lround(size.x * 0.5f)));
    const int h = std::max(2, int(std::lround(size.y * 0.5f)));
    // Capping at half the shorter side also keeps r <= w - r and r <= h - r, which std::clamp
    // needs below.
    const float r = std::min(radius * 0.5f, std::min(w, h) * 0.5f);
    // Radii within the same quarter texel share an entry: 8.0 and 8.2 both give 32.
    auto key = std::make_tuple(w, h, int(r * 4));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tex = std::make_shared<Texture>(w, h, Color(1, 1, 1, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            const float d = std::hypot(px - cx, py - cy);
            // For w 100, h 40, r 8, texel (0, 20) has d 7.5 and alpha 1, while corner texel (0, 0)
            // has d about 10.6 and alpha 0.
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, r <= 0.0f ? 1.0f : a));
        }
    tex->name = "rounded";
    tex->MarkChanged();
    cache.emplace(key, tex);
    return tex;
}

std::shared_ptr<Texture> UiShapes::Polygon(int n, const std::vector<vec2>& poly) {
    auto inside = [&poly](vec2 p) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const vec2 a = poly[i], b = poly[j];
            // Even-odd test: each edge crossed to the right of p flips the result. The first
            // condition rejects horizontal edges, so the division never sees zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    auto tex = std::make_shared<Texture>(n, n, Color(1, 1, 1, 0));
    if (poly.size() < 3) return tex;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside({(x + (sx + 0.5f) / 4.0f) / n, (y + (sy + 0.5f) / 4.0f) / n});
            // Four hits of 16 give alpha 0.25.
            if (hits) tex->SetPixel(x, y, Color(1, 1, 1, hits / 16.0f));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> UiShapes::Star() {
    static std::shared_ptr<Texture> tex = [] {
        std::vector<vec2> pts;
        for (int i = 0; i < 10; ++i) {
            const float a = glm::radians(-90.0f + 36.0f * float(i));  // first point up (rows run down)
            const float r = (i % 2 == 0) ? 0.5f : 0.21f;
            // The centre sits at 0.53 because the star reaches 0.5 up but only about 0.4 down, so
            // it spans roughly 0.03 to 0.93.
            pts.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
        }
        return Polygon(128, pts);
    }();
    return tex;
}

std::shared_ptr<Texture> UiShapes::Arrow() {
    static std::shared_ptr<Texture> tex = Polygon(96, {{0.05f, 0.1f}, {0.98f, 0.5f}, {0.05f, 0.9f}, {0.28f, 0.5f}});
    return tex;
}

}  // namespace hideout
