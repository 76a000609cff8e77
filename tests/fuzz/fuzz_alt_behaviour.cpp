// The alternative game's behaviour graph files: any bytes as a graph. The reader refuses what it
// cannot use with a message and mends smaller faults; a graph it accepts has at least one node.
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "fuzz_temp_dir.h"
#include "game/alternative/units/nodes/behaviour_graph.h"

using namespace hideout;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    alt::BehaviourGraph::RegisterNodeTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("graph.json", data, size);
    std::vector<std::string> errors;
    const auto graph = alt::BehaviourGraph::Load(path, "graph.json", errors);
    FUZZ_CHECK(graph || !errors.empty());
    return 0;
}
