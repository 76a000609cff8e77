#pragma once
// GlTestWorld: the fixture of the tests that draw with OpenGL. A hidden GL context (the
// software driver under SDL_VIDEODRIVER=offscreen), a headless world whose screen is the
// context's size, and the render system on the GL backend with fog off. Tests skip when no
// context can be made. Helpers render one frame and read pixels back.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "support/test_world.h"

namespace hideout {

class Camera;
class OffscreenContext;
class RenderSystem;
class RenderTexture;

namespace test {

class GlTestWorld : public ::testing::Test {
protected:
    // The screen (and context) size in pixels.
    explicit GlTestWorld(int width = 64, int height = 64);
    ~GlTestWorld() override;

    // A derived SetUp calls this first and returns when IsSkipped().
    void SetUp() override;
    void TearDown() override;

    // A camera on a new object at `position`; `main` tags it "MainCamera".
    Camera* AddCamera(const std::string& name, vec3 position, Color background, bool main = true);

    // Renders one frame (a whole world step) and returns the screen, rows top to bottom.
    Texture Frame();
    // A render texture read back (rows top to bottom); fails the test when it cannot be read.
    static Texture Read(const RenderTexture& rt);
    // The texel at texture coordinates (u, v) of a render texture, v = 0 at the bottom.
    static Color Texel(const RenderTexture& rt, float u, float v);
    static void ExpectColor(const Texture& t, int x, int y, Color want, float tol = 0.02f);

    int Width() const { return width_; }
    int Height() const { return height_; }

    const int width_, height_;
    TempDir dir_;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<World> world_;
    RenderSystem* rs_ = nullptr;
};

}  // namespace test
}  // namespace hideout
