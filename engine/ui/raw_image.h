#pragma once
// RawImage: a whole texture (a CPU texture or a render texture a camera draws into) shown in a
// rectangle, with a uv rectangle to crop or tile it.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace hideout {

class RawImage : public Graphic {
public:
    TextureRef texture;
    vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates, v down

    void Populate(const GraphicContext& context, Draw2DList& out) const override;
};

}  // namespace hideout
