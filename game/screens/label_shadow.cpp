#include "game/screens/label_shadow.h"

#include "engine/ui/text.h"

namespace hideout {

void LabelShadow::LateUpdate() {
    Text* from = source.Get();
    Text* to = shadow.Get();
    // Compared first: an unchanged title costs no copy.
    if (from && to && to->text != from->text) to->text = from->text;
}

}  // namespace hideout
