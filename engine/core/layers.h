#pragma once
// Layers (0..31) and tags, looked up by name. Unknown names are reported in the log.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

class Layers {
public:
    Layers();
    // Names a layer slot. Slots 0..7 hold the built-in layers ("Default", "TransparentFX",
    // "Ignore Raycast", "Water", "UI"); games name slots 8..31.
    void Define(int layer, std::string name);
    // The layer's index, or -1 (logged) for an unknown name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    // Mask of the named layers; unknown names are logged and skipped.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kLayerCount> names_;
};

class Tags {
public:
    Tags();
    void Define(std::string tag);
    bool IsDefined(std::string_view tag) const;

private:
    std::vector<std::string> tags_;
};

}  // namespace hideout
