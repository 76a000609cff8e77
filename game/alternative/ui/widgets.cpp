#include "game/alternative/ui/widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hideout::alt::widgets {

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

Image* Panel(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color) {
    Image* img = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color, TextAnchor align) {
    Text* t = Rect(w, name, parent, anchor, pos, size)->GetGameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->fontStyle = FontStyle::Bold;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    return t;
}

Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize) {
    RectTransform* holder = Rect(w, name + "Holder", parent, anchor, pos, size);
    Panel(w, "Lip", &holder->GetTransform(), kCentre, {0, -12}, size,
          Color(color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a));
    Image* face = Panel(w, name, &holder->GetTransform(), kCentre, {0, 0}, size, color);
    face->raycastTarget = true;
    Button* b = face->GetGameObject()->AddComponent<Button>();
    Label(w, "Label", &face->GetTransform(), kCentre, {0, 0}, size, label, fontSize);
    return b;
}

}  // namespace hideout::alt::widgets
