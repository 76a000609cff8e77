// hideout-portraits: renders the shop's skin portraits with the game's own renderer.
//
//   hideout-portraits [--out DIR] [--size N]
//
// Every shipped skin is built from its record, posed idle, seen from a friendly three-quarter
// angle under a soft light, and written as DIR/AvatarHider/hider_X.png or
// DIR/AvatarSeeker/seeker_X.png (DIR defaults to the content folder). The figure is drawn at twice
// the size and filtered down, which smooths its edges, then laid over a pale rounded tile.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/character_poser.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "game/characters/character_templates.h"

using namespace hideout;

namespace {

constexpr int kSupersample = 2;

struct Options {
    std::string out;
    int size = 256;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            o.out = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || n < 16 || n > 2048) {
                Log::Error(Str("portraits: --size wants a whole number from 16 to 2048, got '", argv[i], "'"));
                return false;
            }
            o.size = int(n);
        } else {
            Log::Error(Str("portraits: unknown argument '", a, "' (usage: hideout-portraits [--out DIR] [--size N])"));
            return false;
        }
    }
    return true;
}

Color RecordColour(const nlohmann::json& record, const char* field, Color fallback) {
    const auto it = record.find(field);
    if (it == record.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f);
}

float RecordNumber(const nlohmann::json& record, const char* field, float fallback) {
    const auto it = record.find(field);
    return it != record.end() && it->is_number() ? it->get<float>() : fallback;
}

// Coverage of a rounded square of `n` pixels at pixel (x, y), antialiased over one pixel.
float RoundedTile(int n, int x, int y) {
    const float half = n * 0.5f - 1.0f;
    const float radius = n * 0.18f;
    const float px = std::abs(x + 0.5f - n * 0.5f) - (half - radius);
    const float py = std::abs(y + 0.5f - n * 0.5f) - (half - radius);
    const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
    return std::clamp(radius - outside + 0.5f, 0.0f, 1.0f);
}

// Box-filters the supersampled figure down and lays it over the tile. The tile is nearly white,
// tinted a little by the skin's body colour and lighter at the top, so the figure reads at once.
Texture Compose(const Texture& figure, int size, Color body) {
    Texture out(size, size, Color(0.0f));
    const Color pale = glm::mix(Color(1.0f), body, 0.18f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum(0.0f);
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const Color c = figure.GetPixel(x * kSupersample + sx, y * kSupersample + sy);
                    // Premultiply so the transparent surroundings add no colour to the edges.
                    sum += Color(vec3(c) * c.a, c.a);
                }
            sum /= float(kSupersample * kSupersample);
            const float tile = RoundedTile(size, x, y);
            const float shade = 1.0f - 0.10f * float(y) / float(size);
            const Color back(vec3(pale) * shade, tile);
            // Premultiplied "figure over tile".
            const float a = sum.a + back.a * (1.0f - sum.a);
            const vec3 rgb = vec3(sum) + vec3(back) * back.a * (1.0f - sum.a);
            out.SetPixel(x, y, a > 0.0f ? Color(rgb / a, a) : Color(0.0f));
        }
    out.MarkChanged();
    return out;
}

// Parts that belong to game play (cage, particles, trigger) stay out of the picture.
void HideEffects(GameObject& character) {
    for (const char* name : {"CageEffect", "MovingEffect", "Rescue", "Catch", "Trigger"})
        if (Transform* t = character.GetTransform().Find(name)) t->GetGameObject()->SetActive(false);
}

bool RenderSkin(World& world, Camera& camera, const nlohmann::json& record, int size, const std::string& file) {
    const std::string id = record.value("id", std::string());
    GameObject* character = BuildCharacter(world, record);
    if (!character) return false;
    HideEffects(*character);
    // A frame gives every component its Start; the poser then holds a calm moment of breathing.
    world.Step(1.0 / 60.0);
    if (auto* poser = character->GetComponent<CharacterPoser>()) {
        poser->RefreshParts();
        poser->ApplyMotion(CharacterMotion::Idle, 0.25f);
    }

    // Frame the figure: the seekers are taller, the camera steps back to match.
    const bool seeker = record.value("kind", std::string()) == "seeker";
    const float height = RecordNumber(record, "height", seeker ? 1.3f : 0.9f);
    const float width = RecordNumber(record, "width", 1.0f);
    const float extent = std::max(height * 1.2f, width * 0.9f);
    const vec3 target(0.0f, height * 0.52f, 0.0f);
    const float distance = extent * 0.5f / std::tan(glm::radians(camera.fieldOfView * 0.5f)) * 1.15f;
    // Three-quarter view from the front-right and a little above.
    const float yaw = glm::radians(35.0f), pitch = glm::radians(12.0f);
    const vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    camera.GetTransform().SetPosition(target + dir * distance);
    camera.GetTransform().LookAt(target);

    RenderSystem& rs = RenderSystem::Get(world);
    rs.ClearRenderTexture(camera.targetTexture, Color(0.0f));
    camera.Render();
    Texture figure;
    const bool ok = camera.targetTexture->ReadPixels(figure);
    world.Destroy(character);
    world.Step(1.0 / 60.0);  // frees the figure before the next one is built
    if (!ok) {
        Log::Error(Str("portraits: could not read back the picture of ", id));
        return false;
    }
    const Texture out = Compose(figure, size, RecordColour(record, "body", Color(0.8f)));
    if (!out.SavePng(file)) {
        Log::Error(Str("portraits: could not write ", file));
        return false;
    }
    Log::Info(Str("portraits: wrote ", file));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;

    const int pixels = options.size * kSupersample;
    OffscreenContext context(pixels, pixels);
    if (!context.Available()) {
        Log::Error("portraits: no GL context (" + context.Error() + "); try SDL_VIDEODRIVER=offscreen");
        return 1;
    }
    World world;
    if (options.out.empty()) options.out = world.ContentPath("");
    world.screen.width = pixels;
    world.screen.height = pixels;
    RenderSystem& rs = world.AddSystem<RenderSystem>(CreateGlRenderBackend());
    rs.settings.fogEnabled = false;
    // Bright, even ambient with one warm key light: soft, toy-like shading.
    rs.settings.ambientLight = Color(0.62f, 0.64f, 0.70f, 1.0f);

    GameObject* lightObject = world.CreateObject("Key Light");
    lightObject->GetTransform().SetEulerAngles(vec3(40.0f, -150.0f, 0.0f));
    auto* light = lightObject->AddComponent<Light>();
    light->intensity = 0.85f;

    GameObject* cameraObject = world.CreateObject("Portrait Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 50.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.0f);
    camera->targetTexture = RenderTexture::Create(pixels, pixels, 24);
    camera->SetEnabled(false);  // renders only when asked

    int failures = 0;
    auto renderPage = [&](const std::vector<nlohmann::json>& records, const char* folder) {
        const std::filesystem::path dir = std::filesystem::path(options.out) / folder;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            Log::Error(Str("portraits: cannot create ", dir.string(), ": ", ec.message()));
            failures += int(records.size());
            return;
        }
        for (const auto& record : records) {
            const std::string id = record.value("id", std::string());
            if (!RenderSkin(world, *camera, record, options.size, (dir / (id + ".png")).string())) ++failures;
        }
    };
    renderPage(HiderSkinRecords(), "AvatarHider");
    renderPage(SeekerSkinRecords(), "AvatarSeeker");
    if (failures > 0) Log::Error(Str("portraits: ", failures, " portrait(s) failed"));
    return failures > 0 ? 1 : 0;
}
