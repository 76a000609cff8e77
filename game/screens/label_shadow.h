#pragma once
// LabelShadow: keeps a title's drop-shadow label showing the same text as the title, so a title
// the screens rewrite ("LEVEL 7", the shop's page name) never shows its old text behind it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class Text;

class LabelShadow : public Component {
public:
    Ref<Text> source;  // the title
    Ref<Text> shadow;  // the label drawn under it

    void LateUpdate() override;
};

}  // namespace hideout
