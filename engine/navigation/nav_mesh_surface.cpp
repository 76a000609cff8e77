/*
 * Keeps at most one instance of the baked data in the navigation system, removing the old one
 * before another is added.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/core/transform.h"
#include "engine/navigation/navigation_system.h"

namespace hideout {

void NavMeshSurface::SetData(std::shared_ptr<const NavMeshData> data) {
    Remove();
    data_ = std::move(data);
    if (IsActiveAndEnabled()) Add();
}

void NavMeshSurface::OnEnable() { Add(); }

void NavMeshSurface::OnDisable() { Remove(); }

void NavMeshSurface::Add() {
    if (!data_ || instance_.Valid()) return;
    const Transform& t = GetTransform();
    instance_ = NavigationSystem::Get(GetWorld()).AddNavMeshData(data_, t.Position(), t.Rotation());
}

void NavMeshSurface::Remove() {
    // The instance may already be gone from the system, and removing an expired one would log a
    // warning.
    if (instance_.Valid()) instance_.Remove();
    instance_ = {};
}

}  // namespace hideout
