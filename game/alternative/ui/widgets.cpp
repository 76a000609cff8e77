/*
 * Makes the widgets that the screens are assembled from, each as a new UI object under the given
 * parent. Rect() places everything but the objects of Fill(), Panel() adds a coloured image with
 * optional rounded corners, and Disc(), Coin() and MakeButton() are composed of panels. Images and
 * labels let presses through; MakeButton() turns catching on for its face alone.
 */
#include "game/alternative/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_shapes.h"

namespace hideout::alt::widgets {
namespace {

Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// A little person, a head over rounded shoulders, in one white texture (one image where a head
// and a body would be two), sampled 4 x 4 per pixel; rows run down.
std::shared_ptr<Texture> FigureTexture() {
    // Drawn on the first call and then shared by every figure; the tint comes from each image's
    // own colour, which is why the texture is white.
    static std::shared_ptr<Texture> tex = [] {
        constexpr int n = 64;
        auto inside = [](float x, float y) {
            const float hx = x - 0.5f, hy = y - 0.3f;
            if (hx * hx + hy * hy <= 0.18f * 0.18f) return true;
            // The body: a box from 0.22 to 0.78 wide and 0.54 to 0.88 down, corners of 0.14.
            const float r = 0.14f;
            // The nearest point of an inner box, 0.36 to 0.64 across and 0.68 to 0.74 down; within
            // 0.14 of it lies the rounded body. The point (0.24, 0.56) is off by 0.12 both ways,
            // about 0.17 away, so the corner is cut there.
            const float cx = std::clamp(x, 0.22f + r, 0.78f - r), cy = std::clamp(y, 0.54f + r, 0.88f - r);
            return x >= 0.22f && x <= 0.78f && y >= 0.54f && y <= 0.88f && std::hypot(x - cx, y - cy) <= r;
        };
        auto t = std::make_shared<Texture>(n, n, Color(1, 1, 1, 0));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside((x + (sx + 0.5f) / 4.0f) / n, (y + (sy + 0.5f) / 4.0f) / n);
                // The alpha is the share of the 16 samples that fall inside, so an edge pixel with
                // 8 hits is half transparent, which smooths the outline.
                if (hits) t->SetPixel(x, y, Color(1, 1, 1, hits / 16.0f));
            }
        t->name = "figure";
        t->MarkChanged();
        return t;
    }();
    return tex;
}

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
    Image* img = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    // Without a radius no sprite is set and the image stays a plain rectangle.
    if (radius > 0.0f) img->sprite = Sprite::FromTexture(UiShapes::RoundedRect(size, radius));
    return img;
}

Image* Disc(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter, Color color) {
    // A square whose corner radius is half its side is a circle.
    return Panel(w, name, parent, anchor, pos, vec2(diameter), color, diameter * 0.5f);
}

Image* Arrow(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(UiShapes::Arrow());
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Image* Figure(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, vec2(size))->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(FigureTexture());
    img->color = color;
    img->raycastTarget = false;
    return img;
}

void Coin(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter) {
    Image* rim = Disc(w, name, parent, anchor, pos, diameter, Color(0.93f, 0.6f, 0.08f, 1.0f));
    Disc(w, "Face", &rim->GetTransform(), kCentre, {0, 0}, diameter * 0.78f, kYellow);
}

Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color, TextAnchor align, bool shadow) {
    auto make = [&](const std::string& n, vec2 at, Color c) {
        Text* t = Rect(w, n, parent, anchor, at, size)->GetGameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->color = c;
        t->alignment = align;
        t->fontStyle = FontStyle::Bold;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->verticalOverflow = VerticalWrapMode::Overflow;
        t->raycastTarget = false;
        return t;
    };
    // Made first, so that the label itself comes after it and is drawn on top. The drop grows with
    // the type: a size of 112 gives about 7.8.
    if (shadow) make(name + "Shadow", pos + vec2(0.0f, -fontSize * 0.07f), Color(0.0f, 0.0f, 0.0f, 0.25f));
    return make(name, pos, color);
}

Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize) {
    // Taken from the shorter side: a button of 460 by 190 gets corners of 57.
    const float radius = std::min(size.x, size.y) * 0.3f;
    RectTransform* holder = Rect(w, name + "Holder", parent, anchor, pos, size);
    // The same shape 12 units lower, so just a strip of it shows under the face.
    Panel(w, "Lip", &holder->GetTransform(), kCentre, {0, -12}, size, Darker(color, 0.72f), radius);
    Image* face = Panel(w, name, &holder->GetTransform(), kCentre, {0, 0}, size, color, radius);
    // The face, not the holder, has the plain name and the Button, so a press by name finds it;
    // Panel() left press catching off.
    face->raycastTarget = true;
    Button* b = face->GetGameObject()->AddComponent<Button>();
    if (!label.empty())
        Label(w, "Label", &face->GetTransform(), kCentre, {0, 0}, size, label, fontSize, kWhite,
              TextAnchor::MiddleCenter, true);
    return b;
}

}  // namespace hideout::alt::widgets
