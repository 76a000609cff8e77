#pragma once
// BehaviourGraph: the behaviour graphs of computer-driven units, as data files (docs/alternative.md).
// A graph is an animator controller file whose states carry nodes, named by type with their
// settings:
//   {"name": "Look", "behaviours": [{"type": "RotateByNode", "angle": 120}]}
// and whose exit-time transitions lead from each node's state to the next. Types and settings:
//   PathToNode                      position [x, y, z]  (world point, default [0, 0, 0])
//   GoToRandomPointInRadiusNode     radius   (m, >= 0, default 3)
//   GoToLastSeenPlayerPositionNode  -
//   PathToRandomPositionNode        -
//   TimeNode, RotateToPlayerNode    time     (s, >= 0, default 1)
//   RotateByNode                    angle    (degrees, default 90; negative turns left)
// A setting out of range or of the wrong type is reported with the file and the place and
// replaced by its default; an unknown setting is a warning.
#include <memory>
#include <string>
#include <vector>

namespace hideout {
class AnimatorController;
}

namespace hideout::alt {

class BehaviourGraph {
public:
    // Makes the node types known to the animator controller files (safe to call again).
    static void RegisterNodeTypes();

    // Reads and checks a graph file. Problems that leave it unusable (it cannot be read, it is not
    // a controller, it has no node) go to `errors` as "file: field: problem" and give null;
    // smaller ones are logged and mended.
    static std::shared_ptr<AnimatorController> Load(const std::string& path, const std::string& name,
                                                    std::vector<std::string>& errors);
};

}  // namespace hideout::alt
