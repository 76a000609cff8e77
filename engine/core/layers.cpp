/*
 * Keeps the fixed table of layer names and the growing list of tags, both searched linearly by
 * exact, case-sensitive name. Masks are built from the same name lookup, so a layer must be
 * defined before a mask can include it.
 */
#include "engine/core/layers.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hideout {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(Str("Layers.Define: layer index ", layer, " is outside 0..31"));
        return;
    }
    names_[size_t(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots are skipped so an empty name cannot match one; with duplicate names the lowest
    // index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (!names_[size_t(i)].empty() && names_[size_t(i)] == name) return i;
    Log::Warning(Str("Unknown layer name '", name, "'"));
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return names_[size_t(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (auto n : names) {
        const int l = NameToLayer(n);
        // "Water" (4) and "UI" (5) give 0x10 | 0x20 = 0x30.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

Tags::Tags() : tags_{"Untagged", "MainCamera", "Player", "EditorOnly"} {}

void Tags::Define(std::string tag) {
    if (!IsDefined(tag)) tags_.push_back(std::move(tag));
}

bool Tags::IsDefined(std::string_view tag) const { return std::find(tags_.begin(), tags_.end(), tag) != tags_.end(); }

}  // namespace hideout
