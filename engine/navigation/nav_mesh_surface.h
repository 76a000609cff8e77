#pragma once
// NavMeshSurface: baked navigation data that lives with a scene object. The data is in the
// navigation system while the component is enabled and active, placed at the object's position
// and rotation at that moment; it leaves when the component is disabled or destroyed (so a scene
// that is unloaded takes its navigation mesh with it).
#include <memory>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_data_instance.h"

namespace hideout {

class NavMeshSurface : public Component {
public:
    // Replaces the data; when the surface is live, the old data leaves and the new one is added.
    void SetData(std::shared_ptr<const NavMeshData> data);
    const std::shared_ptr<const NavMeshData>& Data() const { return data_; }
    // True while the data is in the navigation system.
    bool IsAdded() const { return instance_.Valid(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Add();
    void Remove();

    std::shared_ptr<const NavMeshData> data_;
    NavMeshDataInstance instance_;
};

}  // namespace hideout
