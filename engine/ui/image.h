#pragma once
// Image: a plain colour or a sprite (a region of a texture), drawn simple or filled. Filled images
// show the fraction `fillAmount` of the rectangle: horizontally, vertically or as a radial sweep.
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace hideout {

// A region of a texture, in texture coordinates (x, y, width, height; v down).
struct Sprite {
    TextureRef texture;
    vec4 uvRect{0, 0, 1, 1};
    bool Empty() const { return texture.Empty(); }
    // Pixel size of the region (0 without a CPU texture).
    vec2 PixelSize() const;
    // Whole PNG file as a sprite; empty (the loader logs) when the file is missing.
    static Sprite FromPng(const std::string& path);
    static Sprite FromTexture(std::shared_ptr<Texture> texture);
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    Sprite sprite;  // empty = plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // [Limit: 0..1]
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sets the rect's size to the sprite's pixel size.
    void SetNativeSize();

    void Populate(const GraphicContext& context, Draw2DList& out) const override;

private:
    UiRect DrawRect(const UiRect& rect) const;
};

}  // namespace hideout
