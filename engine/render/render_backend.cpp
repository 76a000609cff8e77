/*
 * Keeps a process-wide list of the backends alive, maintained by the constructor and destructor,
 * so that the end of a mesh or texture can be reported by id to each of them without its owner
 * holding a backend. Active reads the same list from its newest end.
 */
#include "engine/render/render_backend.h"

#include <algorithm>

namespace hideout {
namespace {
// Live backends, oldest first; resources tell each of them when they go.
std::vector<RenderBackend*>& LiveBackends() {
    // Built on first use, so static initialisation order does not matter.
    static std::vector<RenderBackend*> list;
    return list;
}
}  // namespace

RenderBackend::RenderBackend() { LiveBackends().push_back(this); }

RenderBackend::~RenderBackend() {
    auto& list = LiveBackends();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

RenderBackend* RenderBackend::Active() {
    auto& list = LiveBackends();
    return list.empty() ? nullptr : list.back();
}

void RenderBackend::NotifyMeshDestroyed(uint64_t id) {
    for (RenderBackend* b : LiveBackends()) b->OnMeshDestroyed(id);
}
void RenderBackend::NotifyTextureDestroyed(uint64_t id) {
    for (RenderBackend* b : LiveBackends()) b->OnTextureDestroyed(id);
}
void RenderBackend::NotifyRenderTextureDestroyed(uint64_t id) {
    for (RenderBackend* b : LiveBackends()) b->OnRenderTextureDestroyed(id);
}

}  // namespace hideout
