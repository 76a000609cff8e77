#include "engine/render/render_quality.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"

namespace hideout {

const std::vector<RenderQuality>& RenderQuality::Levels() {
    static const std::vector<RenderQuality> levels = {{4, 1.0f}, {2, 1.0f}, {0, 1.0f}, {0, 0.75f}, {0, 0.5f}};
    return levels;
}

int RenderQuality::LevelIndex() const {
    const auto& levels = Levels();
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == *this) return int(i);
    return -1;
}

std::optional<RenderQuality> RenderQuality::Parse(std::string_view text, bool& automatic, std::string& error) {
    automatic = false;
    error.clear();
    if (text == "auto") {
        automatic = true;
        return Levels().front();
    }
    if (text == "high") return RenderQuality{4, 1.0f};
    if (text == "medium") return RenderQuality{2, 1.0f};
    if (text == "low") return RenderQuality{0, 1.0f};
    if (text == "lowest") return RenderQuality{0, 0.5f};
    const size_t at = text.find('@');
    // Without an '@', at is npos and substr takes the whole text, so "2" is read as samples alone.
    const std::string_view samplesText = text.substr(0, at);
    int samples = -1;
    const auto parsed = std::from_chars(samplesText.data(), samplesText.data() + samplesText.size(), samples);
    // from_chars stops at the first character that is no digit, so the pointer check is what turns
    // down "4x".
    if (parsed.ec != std::errc() || parsed.ptr != samplesText.data() + samplesText.size() ||
        (samples != 0 && samples != 2 && samples != 4)) {
        error = Str("render quality '", text,
                    "' is none of auto, high, medium, low, lowest or SAMPLES[@SCALE] (samples 0, 2 or 4)");
        return std::nullopt;
    }
    float scale = 1.0f;
    if (at != std::string_view::npos) {
        // strtof needs a terminated string, which a string_view does not promise.
        const std::string scaleText(text.substr(at + 1));
        char* end = nullptr;
        scale = std::strtof(scaleText.c_str(), &end);
        // Written as a negated range so that "nan", which strtof accepts, fails as well.
        if (scaleText.empty() || !end || *end != '\0' || !(scale >= 0.25f && scale <= 1.0f)) {
            error = Str("render quality '", text, "': the scale after @ must be a number from 0.25 to 1");
            return std::nullopt;
        }
    }
    return RenderQuality{samples, scale};
}

std::string RenderQuality::Describe() const {
    const std::string s = samples > 0 ? Str(samples, "x multisampling") : std::string("no multisampling");
    return scale >= 1.0f ? s + " at full scale" : Str(s, " at ", scale, " scale");
}

}  // namespace hideout
