/*
 * Makes widgets as game objects with their components already filled in. The makers place an
 * object through Rect or Fill, then add an Image or Text to it; Disc is a Panel rounded all the
 * way, and MakeButton stacks two panels and two labels. Later siblings are drawn over earlier
 * ones, so the order of creation inside a maker matters.
 */
#include "game/screens/screen_style.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_shapes.h"

namespace hideout::style {
namespace {

// Alpha is left out of the scaling, so a see-through colour stays equally see-through.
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
    // The texture is made for this very size, so the corners keep their radius and are not
    // stretched.
    if (radius > 0.0f) img->sprite = Sprite::FromTexture(UiShapes::RoundedRect(size, radius));
    return img;
}

Image* Disc(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter, Color color) {
    // A square whose corner radius is half its side is a circle: diameter 84 gives radius 42.
    return Panel(w, name, parent, anchor, pos, vec2(diameter), color, diameter * 0.5f);
}

Image* Star(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, vec2(size))->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(UiShapes::Star());
    img->color = color;
    return img;
}

Image* Arrow(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
    img->sprite = Sprite::FromTexture(UiShapes::Arrow());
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
    // Text longer than its box runs past the edge and is neither wrapped nor cut; the box serves
    // for alignment.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    return t;
}

Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize, std::function<void()> onClick) {
    // The lip: a darker copy a little lower, drawn first so the face sits on it.
    RectTransform* holder = Rect(w, name + "Holder", parent, anchor, pos, size);
    // Lip and face round their corners by 0.3 of the shorter side, 39 for a 700 by 130 button.
    Image* lip = Panel(w, "Lip", &holder->GetTransform(), {0.5f, 0.5f}, {0, -12}, size, Darker(color, 0.72f),
                       std::min(size.x, size.y) * 0.3f);
    // The lip is a sibling of the Button and not its child, so it stays out of hit testing.
    lip->raycastTarget = false;
    Image* face =
        Panel(w, name, &holder->GetTransform(), {0.5f, 0.5f}, {0, 0}, size, color, std::min(size.x, size.y) * 0.3f);
    Button* b = face->GetGameObject()->AddComponent<Button>();
    // Callers that subscribe later pass an empty function, and calling an empty std::function
    // throws.
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    if (!label.empty()) {
        Transform* ft = &face->GetTransform();
        Text* shadow = Label(w, "Shadow", ft, {0.5f, 0.5f}, {0, -4}, size, label, fontSize, Color(0, 0, 0, 0.25f));
        shadow->raycastTarget = false;
        Label(w, "Label", ft, {0.5f, 0.5f}, {0, 0}, size, label, fontSize);
    }
    // This is the face's component. Hiding the whole widget means hiding its parent, the holder,
    // which takes the lip along.
    return b;
}

}  // namespace hideout::style
