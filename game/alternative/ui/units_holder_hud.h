#pragma once
// UnitsHolderHud: the caught-units display, part of the in-play display: one slot per hider, a
// marker in each slot that is filled. A hide play fills yellow markers (caught hiders, the
// player's own unit included), a seek play green ones (the hiders the player caught) and says
// when only one is left. UnitsHolderHudMediator drives it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {
class GameObject;
class Text;
}  // namespace hideout

namespace hideout::alt {

class UnitsHolderHud : public Component {
public:
    // --- Layout ---
    std::vector<Ref<GameObject>> _greenHolders;   // green markers; each one's parent is its slot
    std::vector<Ref<GameObject>> _yellowHolders;  // yellow markers, in the same slots
    Ref<Text> _txtOnlyOneLeft;

    int Count() const { return _count; }
    // Fills the first `count` markers of the list in use (green or yellow) and empties the rest;
    // shows "only one left" in green mode when one slot in use is still empty.
    void SetCount(int count);
    // Empties every slot and uses `maxCount` of them (the rest are hidden), with green markers or
    // yellow ones.
    void SwitchToMode(bool isGreen, int maxCount);
    bool IsGreen() const { return _isGreen; }
    int MaxCount() const { return _maxCount; }

private:
    int _count = 0;
    int _maxCount = 0;
    bool _isGreen = false;
};

}  // namespace hideout::alt
