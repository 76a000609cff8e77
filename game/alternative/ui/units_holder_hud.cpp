#include "game/alternative/ui/units_holder_hud.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace hideout::alt {

void UnitsHolderHud::SetCount(int count) {
    _count = count;
    if (Text* text = _txtOnlyOneLeft.Get()) text->GetGameObject()->SetActive(_isGreen && _count + 1 == _maxCount);
    const auto& markers = _isGreen ? _greenHolders : _yellowHolders;
    for (size_t i = 0; i < markers.size(); ++i)
        if (GameObject* marker = markers[i].Get()) marker->SetActive(int(i) < _count);
}

void UnitsHolderHud::SwitchToMode(bool isGreen, int maxCount) {
    _isGreen = false;
    SetCount(0);
    _isGreen = true;
    SetCount(0);
    _maxCount = maxCount;
    _isGreen = isGreen;
    for (size_t i = 0; i < _greenHolders.size(); ++i)
        if (GameObject* marker = _greenHolders[i].Get())
            if (Transform* slot = marker->GetTransform().Parent()) slot->GetGameObject()->SetActive(int(i) < maxCount);
    // Once more in the new mode, so the "only one left" line fits the new slots at once.
    SetCount(0);
}

}  // namespace hideout::alt
