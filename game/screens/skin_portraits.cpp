/*
 * Supplies portrait sprites by path, from a PNG when one loads and otherwise as a coloured disc
 * drawn in memory. Results, discs included, stay in a cache shared by the whole process, so the
 * disk is searched once per path until Clear.
 */
#include "game/screens/skin_portraits.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {
namespace {

struct Entry {
    Sprite sprite;
    // Kept with the sprite so that a cached disc is still reported as a placeholder.
    bool placeholder = false;
};
std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> cache;
    return cache;
}
bool& Warned() {
    static bool warned = false;
    return warned;
}

// Takes a hue as a fraction of the wheel. Channels stay between 0.45 and 1, so hue 0 gives a soft
// red of (1, 0.45, 0.45).
Color HueColor(float h) {
    // Bright, fully saturated-ish colours around the wheel, one per skin letter.
    auto ch = [h](float n) {
        const float k = std::fmod(n + h * 6.0f, 6.0f);
        return 1.0f - 0.55f * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return Color(ch(5.0f), ch(3.0f), ch(1.0f), 1.0f);
}

std::shared_ptr<Texture> PlaceholderDisc(const std::string& id) {
    const int n = 96;
    const char letter = id.empty() ? '?' : id.back();
    // Steps of 7 around 26 places give each capital letter its own hue and keep neighbours apart:
    // A is 0, B is 7/26, C is 14/26.
    const float hue = float((letter - 'A') * 7 % 26) / 26.0f;
    Color fill = HueColor(hue);
    auto tex = std::make_shared<Texture>(n, n, Color(0.0f));
    const float r = n * 0.5f - 1.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n * 0.5f, dy = y + 0.5f - n * 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades the last pixel of the rim for a smooth edge: with r = 47, a distance of 46.5
            // gives alpha 0.5.
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            if (a <= 0.0f) continue;
            const float shade = 1.0f - 0.25f * std::max(0.0f, dy) / r;  // a little darker below
            tex->SetPixel(x, y, Color(fill.r * shade, fill.g * shade, fill.b * shade, a));
        }
    tex->name = "portrait placeholder " + id;
    tex->MarkChanged();
    return tex;
}

}  // namespace

Sprite SkinPortraits::Load(World& world, const std::string& path, const std::string& id, bool* isPlaceholder) {
    auto it = Cache().find(path);
    if (it == Cache().end()) {
        Entry e;
        const std::string folder = path.substr(0, path.find('/') + 1);
        // For "AvatarHider/A_Character_Hider_A(Clone)" and "hider_A" this tries the full name
        // first, then "AvatarHider/hider_A.png". A file that yields an empty sprite falls through
        // to the next candidate.
        for (const std::string& candidate : {path + ".png", folder + id + ".png"}) {
            const std::string file = world.ContentPath(candidate);
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            e.sprite = Sprite::FromPng(file);
            if (!e.sprite.Empty()) break;
        }
        if (e.sprite.Empty()) {
            if (!Warned()) {
                Log::Warning("SkinPortraits: no portrait at content/" + path +
                             ".png; drawing placeholders for the "
                             "skins without one");
                Warned() = true;
            }
            e.sprite = Sprite::FromTexture(PlaceholderDisc(id));
            e.placeholder = true;
        }
        it = Cache().emplace(path, std::move(e)).first;
    }
    if (isPlaceholder) *isPlaceholder = it->second.placeholder;
    return it->second.sprite;
}

// The next Load searches the disk again, so newly added files are found. The missing-portrait
// warning is not re-armed.
void SkinPortraits::Clear() { Cache().clear(); }

}  // namespace hideout
