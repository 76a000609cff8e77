#pragma once
// RenderQuality: how finely the screen is drawn: samples per pixel of the 3D image (0, 2 or 4) and
// its render scale (the share of the window's width and height it is drawn at before being
// stretched over the window; the UI overlay is always drawn at full size). The automatic choice
// steps through Levels(), best first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

struct RenderQuality {
    int samples = 4;      // [Limit: 0, 2 or 4]
    float scale = 1.0f;   // [Limit: 0.25..1]

    // Best first: 4x, 2x, none at full scale, then none at 0.75 and at 0.5 of the window.
    static const std::vector<RenderQuality>& Levels();
    // The level index of this quality, or -1 when it is not one of the levels.
    int LevelIndex() const;

    // A quality as written in the settings file or on the command line: "auto" (automatic),
    // "high" (4x), "medium" (2x), "low" (none), "lowest" (none at half scale), or SAMPLES or
    // SAMPLES@SCALE ("2", "0@0.75"). Empty result and `error` set when the text is none of these;
    // `automatic` tells "auto" apart.
    static std::optional<RenderQuality> Parse(std::string_view text, bool& automatic, std::string& error);
    // "4x multisampling at full scale", "no multisampling at 0.75 scale".
    std::string Describe() const;

    bool operator==(const RenderQuality&) const = default;
};

}  // namespace hideout
