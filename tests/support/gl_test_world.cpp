/*
 * Gives rendering tests a world drawn by the GL backend into an offscreen context, and ways to
 * read the pixels back. SetUp() creates the context before the world and its render system, and
 * TearDown() releases them the other way round. Frame() captures the screen through a PNG file,
 * while Read() and Texel() take their pixels from a render texture.
 */
#include "support/gl_test_world.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace hideout::test {

GlTestWorld::GlTestWorld(int width, int height) : width_(width), height_(height) {}
GlTestWorld::~GlTestWorld() = default;

void GlTestWorld::SetUp() {
    context_ = std::make_unique<OffscreenContext>(width_, height_);
    // The skip returns from SetUp() with no world made; the resets in TearDown() accept null
    // pointers.
    if (!context_->Available()) GTEST_SKIP() << "no GL context: " << context_->Error();
    WorldSettings s;
    s.dataDir = dir_.Path();
    world_ = std::make_unique<World>(s);
    world_->screen.width = width_;
    world_->screen.height = height_;
    // The world owns the render system, so rs_ is valid only until world_ is reset.
    rs_ = &world_->AddSystem<RenderSystem>(CreateGlRenderBackend());
    rs_->settings.fogEnabled = false;
}

void GlTestWorld::TearDown() {
    // The world's GPU objects go while their context is still current.
    world_.reset();
    context_.reset();
}

Camera* GlTestWorld::AddCamera(const std::string& name, vec3 position, Color background, bool main) {
    GameObject* o = world_->CreateObject(name);
    if (main) o->tag = "MainCamera";
    o->GetTransform().SetPosition(position);
    auto* camera = o->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}

Texture GlTestWorld::Frame() {
    // The screenshot is requested first and the step then draws the frame that fills the file. If
    // it cannot be loaded, an empty texture is returned.
    rs_->Screenshot(dir_.File("frame.png"));
    world_->Step(1.0 / 60.0);
    auto t = Texture::LoadPng(dir_.File("frame.png"));
    return t ? *t : Texture();
}

Texture GlTestWorld::Read(const RenderTexture& rt) {
    Texture out;
    EXPECT_TRUE(rt.ReadPixels(out)) << "render texture '" << rt.name << "' could not be read back";
    return out;
}

Color GlTestWorld::Texel(const RenderTexture& rt, float u, float v) {
    // Positions are truncated to whole pixels: at width 64, u = 0.5 gives int(0.5 * 63) = 31.
    const Texture t = Read(rt);
    // Rows come top to bottom; v = 0 is the bottom of a render texture.
    return t.GetPixel(int(u * float(t.Width() - 1)), int((1.0f - v) * float(t.Height() - 1)));
}

void GlTestWorld::ExpectColor(const Texture& t, int x, int y, Color want, float tol) {
    const Color got = t.GetPixel(x, y);
    // Compares red, green and blue; alpha is left out.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], tol) << "channel " << c << " at (" << x << ", " << y << ")";
}

}  // namespace hideout::test
