#pragma once
// SyncPoint: what a skipped physics query leaves behind. Every query first syncs the transforms
// moved since the last one into the physics world; the broadphase's tree grows from the order of
// those updates, and the order in which later queries meet equal hits (and so which of two units
// is found first) follows from the tree. A query skipped because it could find nothing calls this
// instead, so the world syncs exactly where it did before and every later answer stays the same.
namespace hideout {
class Physics;
}

namespace hideout::alt {

// Syncs as any query would (when something moved since the last), with a query that finds
// nothing: no layer, a point far below every level.
void SyncPoint(Physics& physics);

}  // namespace hideout::alt
