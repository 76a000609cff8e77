#pragma once
// Widget makers and the palette of the alternative game's screens, in the look of the main game:
// rounded panels and pill buttons in bright colours with a darker lip, bold white labels with a
// soft drop shadow. A button's object carries the name it is pressed by (input scripts and bots
// tap buttons by name). Shapes come from the engine's UiShapes.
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
inline constexpr vec2 kTopLeft{0.0f, 1.0f};
inline constexpr vec2 kTopRight{1.0f, 1.0f};
inline constexpr vec2 kBottomLeft{0.0f, 0.0f};

inline const Color kNavy{0.13f, 0.19f, 0.42f, 1.0f};
inline const Color kShade{0.05f, 0.08f, 0.2f, 0.55f};
inline const Color kGreen{0.33f, 0.85f, 0.32f, 1.0f};
inline const Color kRed{1.0f, 0.33f, 0.36f, 1.0f};
inline const Color kOrange{1.0f, 0.6f, 0.13f, 1.0f};
inline const Color kYellow{1.0f, 0.84f, 0.2f, 1.0f};
inline const Color kPink{1.0f, 0.42f, 0.68f, 1.0f};
inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A rectangle anchored at `anchor` of its parent (pivot at the same point).
RectTransform* Rect(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size);
// A rectangle filling its parent.
RectTransform* Fill(World& w, const std::string& name, Transform* parent);
// A plain-colour image with corners of `radius` canvas units (0: square) that does not catch
// presses.
Image* Panel(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
             float radius = 36.0f);
// A filled disc.
Image* Disc(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter, Color color);
// An arrow head pointing along +x; rotate its object to aim it.
Image* Arrow(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color);
// A little person (a head over shoulders) `size` units square.
Image* Figure(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float size, Color color);
// A coin: a yellow disc with a darker rim.
void Coin(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, float diameter);
// A bold label that lets presses through; with `shadow`, a soft dark copy a little below it.
Text* Label(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
            const std::string& text, float fontSize, Color color = kWhite,
            TextAnchor align = TextAnchor::MiddleCenter, bool shadow = false);
// A rounded button named `name` with a darker lip under it and a centred label (none when
// `label` is empty: a caption that changes is the caller's own label).
Button* MakeButton(World& w, const std::string& name, Transform* parent, vec2 anchor, vec2 pos, vec2 size, Color color,
                   const std::string& label, float fontSize);

}  // namespace hideout::alt::widgets
