#include "game/screens/screen_style.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hideout::style {
namespace {

// White rounded rectangles with an anti-aliased edge, made once per size (there is no nine-slice
// image, so each shape gets its own texture at half the reference resolution).
std::shared_ptr<Texture> RoundedTexture(vec2 size, float radius) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>> cache;
    const int w = std::max(2, int(std::lround(size.x * 0.5f)));
    const int h = std::max(2, int(std::lround(size.y * 0.5f)));
    const float r = std::min(radius * 0.5f, std::min(w, h) * 0.5f);
    auto key = std::make_tuple(w, h, int(r * 4));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tex = std::make_shared<Texture>(w, h, Color(1, 1, 1, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
            const float d = std::hypot(px - cx, py - cy);
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(1, 1, 1, r <= 0.0f ? 1.0f : a));
        }
    tex->name = "rounded";
    tex->MarkChanged();
    cache.emplace(key, tex);
    return tex;
}

// Coverage of a polygon (convex or star-shaped about its centre) sampled 4x4 per pixel.
std::shared_ptr<Texture> PolygonTexture(int n, const std::vector<vec2>& poly) {
    auto inside = [&poly](vec2 p) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const vec2 a = poly[i], b = poly[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    auto tex = std::make_shared<Texture>(n, n, Color(1, 1, 1, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside({(x + (sx + 0.5f) / 4.0f) / n, (y + (sy + 0.5f) / 4.0f) / n});
            if (hits) tex->SetPixel(x, y, Color(1, 1, 1, hits / 16.0f));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> StarTexture() {
    static std::shared_ptr<Texture> tex = [] {
        std::vector<vec2> pts;
        for (int i = 0; i < 10; ++i) {
            const float a = glm::radians(-90.0f + 36.0f * float(i));  // first point up (rows run down)
            const float r = (i % 2 == 0) ? 0.5f : 0.21f;
            pts.push_back({0.5f + r * std::cos(a), 0.53f + r * std::sin(a)});
        }
        return PolygonTexture(128, pts);
    }();
    return tex;
}

std::shared_ptr<Texture> ArrowTexture() {
    static std::shared_ptr<Texture> tex =
        PolygonTexture(96, {{0.05f, 0.1f}, {0.98f, 0.5f}, {0.05f, 0.9f}, {0.28f, 0.5f}});
    return tex;
}

Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

}  // namespace

RectTransform* Rect(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size) {
    RectTransform* rt = CreateUiObject(w, name, parent);
    rt->SetAnchored(anchor, pos, size);
    return rt;
}

RectTransform* Fill(World& w, const std::string& name, Transform* parent) {
    RectTransform* rt = CreateUiObject(w, name, parent);
    rt->StretchToParent();
    return rt;
}

Image* Panel(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
             float radius) {
    RectTransform* rt = Rect(w, name, parent, anchor, pos, size);
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->color = color;
    if (radius > 0.0f) img->sprite = Sprite::FromTexture(RoundedTexture(size, radius));
    return img;
}

Image* Disc(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter, Color color) {
    return Panel(w, name, parent, anchor, pos, vec2(diameter), color, diameter * 0.5f);
}

Image* Star(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, vec2(size))->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(StarTexture());
    img->color = color;
    return img;
}

Image* Arrow(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(ArrowTexture());
    img->color = color;
    return img;
}

Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color, TextAnchor align, bool bold) {
    RectTransform* rt = Rect(w, name, parent, anchor, pos, size);
    Text* t = rt->GetGameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    return t;
}

Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize, std::function<void()> onClick) {
    // The lip: a darker copy a little lower, drawn first so the face sits on it.
    RectTransform* holder = Rect(w, name + "Holder", parent, anchor, pos, size);
    Image* lip = Panel(w, "Lip", &holder->GetTransform(), {0.5f, 0.5f}, {0, -12}, size, Darker(color, 0.72f),
                       std::min(size.x, size.y) * 0.3f);
    lip->raycastTarget = false;
    Image* face =
        Panel(w, name, &holder->GetTransform(), {0.5f, 0.5f}, {0, 0}, size, color, std::min(size.x, size.y) * 0.3f);
    Button* b = face->GetGameObject()->AddComponent<Button>();
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    if (!label.empty()) {
        Transform* ft = &face->GetTransform();
        Text* shadow = Label(w, "Shadow", ft, {0.5f, 0.5f}, {0, -4}, size, label, fontSize, Color(0, 0, 0, 0.25f));
        shadow->raycastTarget = false;
        Label(w, "Label", ft, {0.5f, 0.5f}, {0, 0}, size, label, fontSize);
    }
    return b;
}

}  // namespace hideout::style
