#pragma once
// UnitView: a character of an alternative-game level, listed in its LevelView. A play state hands
// it to the game's controllers, which make it the player, a computer-driven hider or the seeker.
// A hider (a victim) sits on the layer "Victim"; the others on "Default".
#include "engine/core/object.h"
#include "game/alternative/units/base_unit_view.h"

namespace hideout {
class CapsuleCollider;
class MeshRenderer;
class NavMeshAgent;
}  // namespace hideout

namespace hideout::alt {

class UnitView : public BaseUnitView {
public:
    Ref<MeshRenderer> _meshRenderer;        // the body
    Ref<CapsuleCollider> _capsuleCollider;  // the body's volume
    Ref<NavMeshAgent> meshAgent;            // moves a computer-driven unit

    bool IsVictim() const { return _isVictim; }
    // Puts the unit on the layer of a hider or not.
    void SetIsVictim(bool isVictim);
    bool IsVisible() const { return _isVisible; }
    // Draws the body or not.
    void SetIsVisible(bool isVisible);
    // [m] the body's radius.
    float Radius() const;

private:
    bool _isVictim = false;
    bool _isVisible = true;
};

}  // namespace hideout::alt
