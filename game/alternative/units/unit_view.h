#pragma once
// UnitView: a character of an alternative-game level, listed in its LevelView. A play state hands
// it to the game manager, whose controllers make it the player, a computer-driven hider or the
// seeker. A hider (a victim) sits on the layer "Victim" and its radar views are hidden; the others
// sit on "Default" and see through their two radar views. A caught unit plays "Died", stays on
// "Default" with its radars hidden and is always drawn.
//
// Layout (LevelSceneBuilder): the body's figure and its controller, the two radar views, the
// behaviour controller (on the unit's own object, so that its nodes find the unit), the body
// capsule that the character mover moves, and the navigation agent.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/alternative/core/listeners.h"
#include "game/alternative/units/animation_unit_view.h"
#include "game/util/one_listener.h"

namespace hideout {
class Animator;
class CharacterController;
class Collider;
class Material;
class MeshRenderer;
class NavMeshAgent;
}  // namespace hideout

namespace hideout::alt {

class CircleRadarView;
class Node;
class RadarView;

class UnitView : public AnimationUnitView {
public:
    // --- Layout ---
    Ref<RadarView> _radar;                          // the forward vision
    Ref<CircleRadarView> _circleRadar;              // the short vision all around
    Ref<Animator> _enemyBehaviour;                  // the behaviour graph; disabled until a computer drives the unit
    std::vector<Ref<MeshRenderer>> _meshRenderers;  // the body's parts, the body itself first
    Ref<CharacterController> _capsuleCollider;      // the body's volume, moved by the character mover
    Ref<NavMeshAgent> meshAgent;                    // moves a computer-driven unit
    int index = -1;                                 // the unit's place in its level's list (for the trace)

    // A node of the behaviour graph announces itself (Node::OnStateEnter).
    Listeners<Node*> NodeEntered() { return Listeners<Node*>(_nodeEntered); }

    void Awake() override;

    bool IsVictim() const { return _isVictim; }
    // The layer of a hider or not; the radar views are shown exactly when it is not a hider.
    void SetIsVictim(bool isVictim);
    bool IsVisible() const { return _isVisible; }
    // Draws the body or not.
    void SetIsVisible(bool isVisible);
    // Runs the behaviour graph or not.
    void SetIsAI(bool isAI);
    // [m] the body's radius.
    float Radius() const;

    // Caught: "Died", drawn whatever IsVisible says, the graph stopped, on "Default", radars hidden.
    void Die() override;

    void FireNodeEnter(Node* node);
    // The behaviour graph back to its entry state, paused until its first node takes over.
    void RestartNodes();

    // The victim collider the fan sees, else the one the disc sees; none for a victim. Any collider
    // on "Victim" counts: SeenVictimUnit() gives the unit behind it.
    Collider* GetSeenVictim() const;
    // The unit of what the radars see, skipping a collider that belongs to no unit; none when
    // nothing (of a unit) is seen.
    UnitView* SeenVictimUnit() const;

    // The body's materials become its own ones followed by `materials` (none: its own alone).
    void SetOutline(const std::vector<std::shared_ptr<Material>>* materials);

private:
    void ShowRadars(bool show);
    void RememberBaseMaterials();

    OneListener<Node*> _nodeEntered;
    std::vector<std::shared_ptr<Material>> baseMaterials_;  // each part's own material
    bool _isVictim = false;
    bool _isVisible = true;
};

}  // namespace hideout::alt
