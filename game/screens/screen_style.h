#pragma once
// ScreenStyle: the widget makers and the palette every screen is built with: rounded panels
// and buttons in bright candy colours, bold white labels with a soft drop shadow.
#include <functional>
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

namespace style {

inline const Color kSky{0.36f, 0.78f, 1.0f, 1.0f};
inline const Color kNavy{0.13f, 0.19f, 0.42f, 1.0f};
inline const Color kPanel{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kShade{0.05f, 0.08f, 0.2f, 0.55f};
inline const Color kGreen{0.33f, 0.85f, 0.32f, 1.0f};
inline const Color kOrange{1.0f, 0.6f, 0.13f, 1.0f};
inline const Color kRed{1.0f, 0.33f, 0.36f, 1.0f};
inline const Color kPurple{0.62f, 0.4f, 1.0f, 1.0f};
inline const Color kYellow{1.0f, 0.84f, 0.2f, 1.0f};
inline const Color kBlue{0.22f, 0.55f, 1.0f, 1.0f};
inline const Color kGrey{0.72f, 0.76f, 0.84f, 1.0f};
inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A rectangle anchored at `anchor` of its parent (pivot at the same point).
RectTransform* Rect(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size);
// A rectangle filling its parent.
RectTransform* Fill(World& w, const std::string& name, Transform* parent);
// A rounded (radius in canvas units; 0 = square) plain-colour image.
Image* Panel(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
             float radius = 36.0f);
// A filled disc.
Image* Disc(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter, Color color);
// A five-pointed star.
Image* Star(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float size, Color color);
// A triangle pointing along +x (rotate the object to aim it).
Image* Arrow(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color);
// A label; bold by default.
Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color = kWhite, TextAnchor align = TextAnchor::MiddleCenter,
            bool bold = true);
// A rounded button with a darker lip under it and a centred label; `onClick` runs on a press.
Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize, std::function<void()> onClick);

}  // namespace style
}  // namespace hideout
