/*
 * Draws the texture as one quad over the graphic's full rectangle.
 */
#include "engine/ui/raw_image.h"

namespace hideout {

void RawImage::Populate(const GraphicContext& context, Draw2DList& out) const {
    EmitRect(context, context.rect, uvRect, color, texture, out);
}

}  // namespace hideout
