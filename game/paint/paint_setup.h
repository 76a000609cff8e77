#pragma once
// Builders that put the paint components on level parts and characters.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace hideout {

class FootStepParticleController;
class GameObject;
class MovingEffect;
class Painter;
class PaintPuddle;
class PaintTouchArea;
class Texture;
class Transform;
class World;

// Makes `puddle` (a flat disc `radius` wide with its renderer) a paint puddle of `color`: a
// low trigger box over the disc, the puddle shader and a PaintPuddle.
PaintPuddle* AttachPuddleComponents(GameObject& puddle, float radius, Color color);

// Gives a hider's root object (the one with its rigid body) the footprint trail: the controller
// and its print and splash particle systems, idle until the hider leaves a puddle. `onLand` tells
// whether the hider stands on land.
FootStepParticleController* AttachFootSteps(GameObject& root, std::function<bool()> onLand);

// The smoke and wave looks for a hider's start-of-movement particles.
void ApplyMovingEffectLooks(MovingEffect& effect);

// A round brush: full inside, soft at the edge (alpha).
std::shared_ptr<Texture> MakeRoundBrush(int size = 32);

// Makes every object of `objects` paintable (each needs a mesh renderer) and adds a Painter on a
// new object (under `parent` when given), painting in `color`; `occluders` are the other layers
// whose objects hide the subjects from the brush (Painter::occluderMask). The painter copies the
// main camera's view when it is created.
Painter* AttachPainter(World& world, const std::vector<GameObject*>& objects, Color color, float brushSize = 50.0f,
                       Transform* parent = nullptr, LayerMask occluders = 0);

// Readies a painter for play: it follows the main camera and takes only the presses its touch
// area gives it (a press on a subject that would otherwise steer; see paint_touch_area.h). The
// subjects need colliders for the area to find them.
PaintTouchArea* EnablePlayPainting(Painter& painter);

}  // namespace hideout
