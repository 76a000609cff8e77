#pragma once
// NavMeshDataInstance: the handle of navigation data added to the NavigationSystem. It reads as
// invalid once removed (or once its system is gone); copies share the same instance.
#include <memory>

namespace hideout {

struct NavMeshInstanceState;

class NavMeshDataInstance {
public:
    NavMeshDataInstance() = default;
    explicit NavMeshDataInstance(std::weak_ptr<NavMeshInstanceState> state) : state_(std::move(state)) {}

    // True while the data is in the navigation system.
    bool Valid() const { return !state_.expired(); }
    // Removes the data; agents standing on it become off-mesh. Removing an invalid (already
    // removed or never added) instance logs a warning and does nothing.
    void Remove();

    const std::weak_ptr<NavMeshInstanceState>& State() const { return state_; }

private:
    std::weak_ptr<NavMeshInstanceState> state_;
};

}  // namespace hideout
