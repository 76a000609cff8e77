#pragma once
// Widget makers for the alternative game's screens: anchored rectangles, plain panels, bold
// labels and buttons with a darker lip. A button's object carries the name it is pressed by
// (input scripts and bots tap buttons by name).
#include <string>

#include "engine/core/math.h"
#include "engine/ui/text_layout.h"

namespace hideout {
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace hideout

namespace hideout::alt::widgets {

inline constexpr vec2 kCentre{0.5f, 0.5f};
inline constexpr vec2 kTop{0.5f, 1.0f};
inline constexpr vec2 kBottom{0.5f, 0.0f};

// A rectangle anchored at `anchor` of its parent (pivot at the same point).
RectTransform* Rect(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size);
// A rectangle filling its parent.
RectTransform* Fill(World& w, const std::string& name, Transform* parent);
// A plain-colour image that does not catch presses.
Image* Panel(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color);
Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color = Color(1.0f),
            TextAnchor align = TextAnchor::MiddleCenter);
// A button named `name` with a centred label.
Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize);

}  // namespace hideout::alt::widgets
