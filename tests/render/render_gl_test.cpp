// Rendering on the software GL driver (SDL offscreen video): pixels of what matters.
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "support/gl_test_world.h"

namespace hideout {
namespace {

// Draws small scenes through the engine's GL backend and compares single pixels of the finished
// frame, the frame's counters, or render textures read back. A GlRender test starts with a fresh
// world and a camera on a blue background; it adds objects with AddBox, changes the camera, a
// material or rs_->settings, and then calls Frame(). Overlay quads are submitted from an
// onPreRender callback subscribed before the frame. Texture-space passes run SetRenderTarget,
// DrawMeshNow and SetRenderTarget(nullptr) in that order before their result is used. The GLES
// test builds its own context and world, and clears the shader cache before and after.
class GlRender : public test::GlTestWorld {
protected:
    GlRender() : GlTestWorld(kW, kH) {}
    void SetUp() override {
        GlTestWorld::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // for here before the world is used.
        if (IsSkipped()) return;
        // The camera looks along +z from z = -5, so the origin lands on the middle pixel and a box
        // there shows its -z face.
        camera_ = AddCamera("Camera", vec3(0, 0, -5), Color(0.0f, 0.0f, 1.0f, 1.0f));
    }

    // Builds a box with a single material, which therefore sits in slot 0. The object belongs to
    // world_, and the returned renderer is a borrowed pointer that lets a test swap the mesh or
    // set property blocks.
    MeshRenderer* AddBox(const char* name, vec3 pos, std::shared_ptr<Material> m, int layer = 0) {
        GameObject* o = world_->CreateObject(name);
        o->GetTransform().SetPosition(pos);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Box();
        r->sharedMaterials = {std::move(m)};
        return r;
    }

    // Screen size in pixels. The middle is (32, 48), and the tests count y from the top row down.
    static constexpr int kW = 64, kH = 96;
    // Borrowed from world_ and set again by SetUp for each test; it must not be used once that
    // world is gone.
    Camera* camera_ = nullptr;
};

TEST_F(GlRender, AnUnlitBoxShowsItsColourInTheMiddleAndTheBackgroundAround) {
    AddBox("Box", vec3(0), Material::Create("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)));
    const Texture t = Frame();
    ASSERT_EQ(t.Width(), kW);
    ExpectColor(t, kW / 2, kH / 2, Color(1, 0, 0, 1));
    ExpectColor(t, 2, 2, Color(0, 0, 1, 1));
    // One box with one material is one draw call, so clearing the background must not be counted
    // as a draw.
    EXPECT_EQ(rs_->LastFrameStats().drawCalls, 1);
}

// Each camera clears the screen to its own background, so with nothing else in the scene the
// colour left over tells which one drew last.
TEST_F(GlRender, CamerasRenderInDepthOrderSoTheHighestDepthDrawsLast) {
    Camera* second = world_->CreateObject("Second")->AddComponent<Camera>();
    second->backgroundColor = Color(1, 0, 0, 1);
    camera_->depth = 0;
    // At -1 the second camera comes before camera_ at 0, whose blue clear covers its red. At 1 the
    // order turns round and red stays.
    second->depth = -1;
    ExpectColor(Frame(), 5, 5, Color(0, 0, 1, 1));
    second->depth = 1;
    ExpectColor(Frame(), 5, 5, Color(1, 0, 0, 1));
    EXPECT_EQ(rs_->LastFrameStats().cameras, 2);
}

// Fog grows linearly from 0 at the start distance to 1 at the end distance and mixes the surface
// colour towards the fog colour.
TEST_F(GlRender, FarObjectsFadeIntoTheFogColour) {
    rs_->settings.fogEnabled = true;
    rs_->settings.fogColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    rs_->settings.fogStartDistance = 10.0f;
    rs_->settings.fogEndDistance = 50.0f;
    MeshRenderer* box = AddBox("Box", vec3(0), Material::Create("Unlit", Color(1, 0, 0, 1)));
    ExpectColor(Frame(), kW / 2, kH / 2, Color(1, 0, 0, 1));  // 4.5 m away: before the fog starts
    box->GetTransform().SetPosition(vec3(0, 0, 25.5f));
    box->GetTransform().SetLocalScale(vec3(8.0f));  // front face 26.5 m away: about 40 % fog
    // The share is (26.5 - 10) / (50 - 10) = 0.41, which leaves about 0.59 red and 0.41 green; the
    // tolerance of 0.03 covers the rounded values.
    ExpectColor(Frame(), kW / 2, kH / 2, Color(0.6f, 0.4f, 0, 1), 0.03f);
    // The scale of 8 still applies, so the front face is at z = 76, 81 away and past the end
    // distance: pure fog colour.
    box->GetTransform().SetPosition(vec3(0, 0, 80));
    ExpectColor(Frame(), kW / 2, kH / 2, Color(0, 1, 0, 1));
}

TEST_F(GlRender, TheLitShaderIsBrighterOnTheFaceTowardsTheLight) {
    GameObject* l = world_->CreateObject("Sun");
    l->AddComponent<Light>();
    l->GetTransform().SetForward(vec3(0, 0, 1));  // shines straight at the front face
    AddBox("Box", vec3(0), Material::Create("Standard", Color(0.5f, 0.5f, 0.5f, 1.0f)));
    const Texture lit = Frame();
    // Turning the light round leaves the visible face pointing away from it, while camera, box and
    // material stay the same, so the difference between the two frames comes from the light alone.
    l->GetTransform().SetForward(vec3(0, 0, -1));
    const Texture unlit = Frame();
    const Color a = lit.GetPixel(kW / 2, kH / 2), b = unlit.GetPixel(kW / 2, kH / 2);
    EXPECT_GT(a.r, b.r + 0.1f);
    EXPECT_GT(b.r, 0.15f) << "faces away from the light stay readable";
}

// Two boxes share one red material. The left one is overridden by a block for the whole renderer,
// the right one by a block for slot 0, and neither may write through to the material.
TEST_F(GlRender, PropertyBlocksOverrideTheSharedMaterialPerRendererAndPerSlot) {
    auto shared = Material::Create("Unlit", Color(1, 0, 0, 1));
    MeshRenderer* left = AddBox("Left", vec3(-1.2f, 0, 0), shared);
    MeshRenderer* right = AddBox("Right", vec3(1.2f, 0, 0), shared);
    // Moved back from -5 to -8 so that the boxes at x = -1.2 and 1.2 both fit into the narrow
    // view.
    camera_->GetTransform().SetPosition(vec3(0, 0, -8));
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(0, 1, 0, 1));
    left->SetPropertyBlock(block);
    MaterialPropertyBlock slot;
    slot.SetColor("_Color", Color(1, 1, 0, 1));
    right->SetPropertyBlock(slot, 0);
    const Texture t = Frame();
    // Both points lie at the camera's own height, so they project to the middle row and the lookup
    // does not depend on whether screen y counts up or down.
    const vec3 l = camera_->WorldToScreenPoint(vec3(-1.2f, 0, 0)), r = camera_->WorldToScreenPoint(vec3(1.2f, 0, 0));
    ExpectColor(t, int(l.x), int(l.y), Color(0, 1, 0, 1));
    ExpectColor(t, int(r.x), int(r.y), Color(1, 1, 0, 1));
    EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1)) << "the shared material is untouched";
}

TEST_F(GlRender, ADisabledCameraRendersIntoItsTargetOnDemandHonouringTheCullingMask) {
    // The last argument puts the box on layer 9, the one whose bit the culling mask clears and
    // later sets again.
    AddBox("Hidden", vec3(0), Material::Create("Unlit", Color(1, 0, 0, 1)), 9);
    auto rt = RenderTexture::Create(32, 32, 16);
    camera_->targetTexture = rt;
    camera_->backgroundColor = Color(0, 1, 0, 1);
    camera_->SetEnabled(false);
    // A whole world step must leave a disabled camera alone; the two Render() calls below are then
    // the only ones counted.
    world_->Step(1.0 / 60.0);
    EXPECT_EQ(camera_->renderCount, 0u) << "a disabled camera renders only when asked";

    // Every bit but bit 9 is set, so the box is left out and the middle of the target keeps the
    // green clear colour.
    camera_->cullingMask = ~(1u << 9);
    camera_->Render();
    Texture read;
    ASSERT_TRUE(rt->ReadPixels(read));
    ExpectColor(read, 16, 16, Color(0, 1, 0, 1));

    camera_->cullingMask = kAllLayers;
    camera_->Render();
    ASSERT_TRUE(rt->ReadPixels(read));
    ExpectColor(read, 16, 16, Color(1, 0, 0, 1));
    EXPECT_EQ(camera_->renderCount, 2u);
}

TEST_F(GlRender, EveryShaderInTheContentFolderCompiles) {
    namespace fs = std::filesystem;
    // Dropping shaders cached by earlier tests makes this test load and compile each one itself.
    Shader::ClearCache();
    std::vector<std::string> names;
    // Taking the .vert files alone gives one name per shader, since the stem is what Find looks
    // up.
    for (const auto& entry : fs::directory_iterator(world_->ContentPath("shaders")))
        if (entry.path().extension() == ".vert") names.push_back(entry.path().stem().string());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto shader = Shader::Find(name);  // the file stem is itself a valid name
        EXPECT_FALSE(shader->IsFallback()) << name;
        // The boxes overlap at the origin, which does no harm: the test looks at the compile
        // result and not at pixels.
        AddBox(name.c_str(), vec3(0), std::make_shared<Material>(shader));
    }
    Frame();
    // Compiling happens while the frame is drawn, so the flag means something only after Frame().
    // Find has to hand back the same cached shader that was drawn.
    for (const std::string& name : names) EXPECT_FALSE(Shader::Find(name)->compileFailed) << name;
}

// The fragment shader writes a uniform straight out, so what is read back shows whether the target
// or the pipeline clamped, blended or rounded it.
TEST_F(GlRender, AFloatRenderTextureKeepsValuesBeyondOneAndBelowZero) {
    auto shader = Shader::FromSource(
        "Test/WriteValue",
        "layout(location = 0) in vec3 a_Position;\n"
        "uniform mat4 u_Model; uniform mat4 u_View; uniform mat4 u_Projection;\n"
        "void main() { gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0); }\n",
        "precision highp float;\nuniform vec4 _Value;\nout vec4 o_Color;\nvoid main() { o_Color = _Value; }\n");
    auto m = std::make_shared<Material>(shader);
    // The alpha of 7 also exposes blending: ordinary alpha blending over the clear colour would
    // turn red into 123.25 * 7 + (-1) * (1 - 7) = 868.75.
    m->SetVector("_Value", vec4(123.25f, -4.5f, 0.001f, 7.0f));
    AddBox("Box", vec3(0), m);
    camera_->backgroundColor = Color(-1.0f, 0, 0, 0);
    // Every value here is exact in half floats but 0.001 (the nearest half is 0.0010004).
    for (RenderTextureFormat format : {RenderTextureFormat::RGBAFloat, RenderTextureFormat::RGBAHalf}) {
        auto rt = RenderTexture::Create(16, 16, 24, format);
        camera_->targetTexture = rt;
        world_->Step(1.0 / 60.0);
        std::vector<float> px;
        ASSERT_TRUE(rt->ReadPixels(px));
        ASSERT_EQ(px.size(), 16u * 16u * 4u);
        // Four floats a pixel, row after row: pixel (8, 8) of the 16 x 16 image starts at float
        // 544, inside the box. Index 0 is a corner pixel the box does not reach.
        const size_t mid = (8 * 16 + 8) * 4;
        const std::string what = Str("format ", int(format));
        EXPECT_FLOAT_EQ(px[mid + 0], 123.25f) << what;
        EXPECT_FLOAT_EQ(px[mid + 1], -4.5f) << what;
        // The nearest half float is 4e-7 away from 0.001, within the tolerance of 1e-6, whereas an
        // exact float comparison would fail for RGBAHalf.
        EXPECT_NEAR(px[mid + 2], 0.001f, 1e-6f) << what;
        EXPECT_FLOAT_EQ(px[mid + 3], 7.0f) << what;
        EXPECT_FLOAT_EQ(px[0], -1.0f) << what << ": the clear colour is kept unclamped";
    }
}

TEST_F(GlRender, AReplacementShaderDrawsEveryObjectOrOnlyTaggedOnes) {
    auto replacement =
        Shader::FromSource("Test/White",
                           "#pragma hideout tag RenderType Opaque\n"
                           "layout(location = 0) in vec3 a_Position;\n"
                           "uniform mat4 u_Model; uniform mat4 u_View; uniform mat4 u_Projection;\n"
                           "void main() { gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0); }\n",
                           "precision mediump float;\nout vec4 o_Color;\nvoid main() { o_Color = vec4(1.0); }\n");
    AddBox("Box", vec3(0), Material::Create("Particle", Color(1, 0, 0, 1)));  // tagged Transparent
    // An empty tag name means no filtering, so the red box is drawn with the replacement shader
    // and turns white although the two shaders carry different tags.
    camera_->SetReplacementShader(replacement, "");
    ExpectColor(Frame(), kW / 2, kH / 2, Color(1, 1, 1, 1));
    // With a tag name, an object is drawn only if its own shader has the same value for that tag
    // as the replacement. Transparent is not Opaque, so the blue background remains.
    camera_->SetReplacementShader(replacement, "RenderType");
    ExpectColor(Frame(), kW / 2, kH / 2, Color(0, 0, 1, 1));  // tags differ: not drawn
    camera_->ResetReplacementShader();
    ExpectColor(Frame(), kW / 2, kH / 2, Color(1, 0, 0, 1));
}

TEST_F(GlRender, ABrokenShaderIsLoggedAndDrawnWithThePlainColourFallback) {
    auto broken = Shader::FromSource("Test/Broken", "void main() { this is not glsl }", "void main() {}");
    auto m = std::make_shared<Material>(broken);
    // The fallback takes its colour from the material, so yellow in the middle proves that the box
    // was drawn with it and not left out.
    m->SetMainColor(Color(1, 1, 0, 1));
    AddBox("Box", vec3(0), m);
    // Counted after the shader and material exist, so the rise must come from drawing the frame,
    // which is when the source gets compiled.
    const int problems = Log::ProblemCount();
    ExpectColor(Frame(), kW / 2, kH / 2, Color(1, 1, 0, 1));
    EXPECT_TRUE(broken->compileFailed);
    EXPECT_GT(Log::ProblemCount(), problems);
}

TEST_F(GlRender, TheOverlayIsDrawnOverTheSceneInOrderWithClipAndGlyphCoverage) {
    AddBox("Box", vec3(0), Material::Create("Unlit", Color(1, 0, 0, 1)));
    // The callback fills the overlay during Frame(). The local captures by reference hold because
    // the frame is drawn inside this test body.
    rs_->onPreRender.Subscribe([&] {
        Draw2DList& o = rs_->Overlay();
        o.SubmitRect(vec2(0, 0), vec2(32, 32), Color(0, 1, 0, 1));
        // Covers x from 16 to 48. At (20, 4) half white over green gives (0.5, 1, 0.5); at (44,
        // 4), past the green rectangle, half white over blue gives (0.5, 0.5, 1).
        o.SubmitRect(vec2(16, 0), vec2(32, 32), Color(1, 1, 1, 0.5f));  // half over the green
        Quad2D clipped;
        clipped.corners[0] = {0, 60};
        clipped.corners[1] = {64, 60};
        clipped.corners[2] = {64, 90};
        clipped.corners[3] = {0, 90};
        clipped.color = Color(1, 0, 1, 1);
        // The clip is x, y, width and height: of a quad 64 wide only x from 0 to 20 remains, so
        // (10, 75) is magenta and (40, 75) is not.
        clipped.clip = vec4(0, 60, 20, 30);
        o.Submit(clipped);
        auto glyph = std::make_shared<Texture>(1, 1, Color(0.0f, 0.0f, 0.0f, 1.0f));  // red 0 = no coverage
        Quad2D masked = clipped;
        masked.clip = vec4(0, 0, 0, 0);
        masked.texture.texture = glyph;
        // With alphaMask the texture's red channel is the coverage and the quad's colour is the
        // ink, so a glyph with red 0 leaves no trace even though its alpha is 1.
        masked.alphaMask = true;
        o.Submit(masked);
    });
    const Texture t = Frame();
    ExpectColor(t, 4, 4, Color(0, 1, 0, 1));
    ExpectColor(t, 20, 4, Color(0.5f, 1, 0.5f, 1), 0.03f);
    ExpectColor(t, 44, 4, Color(0.5f, 0.5f, 1, 1), 0.03f);
    ExpectColor(t, 10, 75, Color(1, 0, 1, 1));
    ExpectColor(t, 40, 75, Color(0, 0, 1, 1));  // outside the clip rectangle; the glyph covers nothing
    // The list has to be emptied once drawn; otherwise the quads would pile up when the callback
    // submits them again in the next frame.
    EXPECT_TRUE(rs_->Overlay().Quads().empty());
    // Row 45 lies between the rectangles, which end at 32, and the magenta quad, which starts at
    // 60, so the scene shows through.
    ExpectColor(t, kW / 2, 45, Color(1, 0, 0, 1));
}

TEST_F(GlRender, ParticlesAreDrawnAsCameraFacingQuads) {
    GameObject* o = world_->CreateObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    // Without automatic play the single Emit call is the sole source, which lets the frame count
    // exactly one particle.
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSimulationSpace::World;
    // White leaves the particle's own start colour unchanged when the two are combined, so the
    // square comes out yellow.
    auto m = Material::Create("Particle", Color(1.0f));
    ps->material = m;  // untextured: a solid square
    EmitParams p;
    p.position = vec3(0);
    p.velocity = vec3(0);
    p.startSize = 2.0f;
    p.startColor = Color(1, 1, 0, 1);
    // The particle must outlive the step that Frame() takes; with zero velocity it also stays at
    // the origin, in the middle of the screen.
    p.startLifetime = 10.0f;
    ps->Emit(p);
    const Texture t = Frame();
    ExpectColor(t, kW / 2, kH / 2, Color(1, 1, 0, 1));
    EXPECT_EQ(rs_->LastFrameStats().particles, 1);
}

TEST_F(GlRender, ARunTimeMeshRefilledInPlaceIsDrawnWithItsNewShape) {
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    MeshRenderer* r = AddBox("Fan", vec3(0), Material::Create("Unlit", Color(1, 1, 1, 1)));
    r->mesh = mesh;
    // Rewrites the same Mesh object, so the renderer keeps its pointer and the backend must notice
    // the new contents. Normals and bounds are derived from the vertices and have to be recomputed
    // after them. Keep x0 below x1: swapping them reverses the winding and turns the quad away
    // from the camera.
    auto fill = [&](float x0, float x1) {
        mesh->vertices = {{x0, -1, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, -1, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    };
    // Spans x from -2 to -0.5, which contains the probe at -1.2 and misses the one at 1.2; the
    // second fill mirrors this.
    fill(-2.0f, -0.5f);
    Texture t = Frame();
    const vec3 left = camera_->WorldToScreenPoint(vec3(-1.2f, 0, 0)),
               right = camera_->WorldToScreenPoint(vec3(1.2f, 0, 0));
    ExpectColor(t, int(left.x), int(left.y), Color(1, 1, 1, 1));
    ExpectColor(t, int(right.x), int(right.y), Color(0, 0, 1, 1));
    fill(0.5f, 2.0f);
    t = Frame();
    ExpectColor(t, int(left.x), int(left.y), Color(0, 0, 1, 1));
    ExpectColor(t, int(right.x), int(right.y), Color(1, 1, 1, 1));
}

TEST_F(GlRender, SamplingARenderTextureNeverDrawnShowsItsClearColourWithoutDisturbingTheFrame) {
    auto rt = RenderTexture::Create(8, 8, 0);
    rt->clearColor = Color(0, 1, 0, 1);
    // White lets the sampled texture colour through unchanged, so green can come only from the
    // render texture's clear colour.
    auto m = Material::Create("Unlit", Color(1.0f));
    m->SetTexture("_MainTex", rt);
    AddBox("Box", vec3(0), m);
    const Texture t = Frame();
    ExpectColor(t, kW / 2, kH / 2, Color(0, 1, 0, 1));
    // Clearing the small target in the middle of a frame binds another framebuffer. A blue corner
    // shows that the screen was bound again and not cleared to green.
    ExpectColor(t, 2, 2, Color(0, 0, 1, 1));
}

TEST_F(GlRender, DrawMeshNowPaintsIntoTheActiveTargetAndBlitCopiesItOn) {
    // A texture-space pass: a quad already in clip space, drawn with identity matrices.
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, -1, 0}};  // the bottom-left quarter
    quad->indices = {0, 1, 2, 0, 2, 3};
    auto m = Material::Create("Unlit", Color(1, 0, 1, 1));
    // With identity matrices there is no camera to face, so culling is off and the winding of the
    // quad does not matter.
    m->cull = CullMode::Off;
    auto target = RenderTexture::Create(8, 8, 0);
    auto copy = RenderTexture::Create(8, 8, 0);
    rs_->ClearRenderTexture(target, Color(0, 0, 0, 1));
    rs_->SetRenderTarget(target);
    rs_->DrawMeshNow(*quad, mat4(1.0f), *m);
    // The target is released before Blit samples it, because reading a texture that is still being
    // drawn into is undefined in GL.
    rs_->SetRenderTarget(nullptr);
    rs_->Blit(TextureRef{nullptr, target}, copy);
    Texture read;
    ASSERT_TRUE(copy->ReadPixels(read));
    // Clip space from -1 to 0 on both axes covers columns 0 to 3 and the lower four rows of the 8
    // x 8 image. A missed or doubled vertical flip would put the magenta at (1, 1) instead.
    ExpectColor(read, 1, 6, Color(1, 0, 1, 1));  // rows top to bottom: bottom-left is (x small, y large)
    ExpectColor(read, 6, 1, Color(0, 0, 0, 1));
}

// Uploaded textures keep their top row first, while GL draws into a target from the bottom up. The
// overlay has to show both kinds upright side by side.
TEST_F(GlRender, TexturesAndRenderTexturesShowUprightInTheOverlay) {
    auto tex = std::make_shared<Texture>(1, 2, Color(0, 1, 0, 1));
    tex->SetPixel(0, 0, Color(1, 0, 0, 1));  // top row red, bottom green
    tex->filter = TextureFilter::Nearest;
    auto rt = RenderTexture::Create(8, 8, 0);
    rt->filter = TextureFilter::Nearest;
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {0, -1, 0}};  // the bottom-left quarter
    quad->indices = {0, 1, 2, 0, 2, 3};
    auto m = Material::Create("Unlit", Color(1, 0, 1, 1));
    m->cull = CullMode::Off;
    rs_->ClearRenderTexture(rt, Color(0, 0, 0, 1));
    rs_->SetRenderTarget(rt);
    rs_->DrawMeshNow(*quad, mat4(1.0f), *m);
    rs_->SetRenderTarget(nullptr);
    rs_->onPreRender.Subscribe([&] {
        // The left half of the window shows the two-row texture and the right half the render
        // texture, both stretched to the full height.
        rs_->Overlay().SubmitRect(vec2(0, 0), vec2(32, kH), Color(1.0f), TextureRef{tex, nullptr});
        rs_->Overlay().SubmitRect(vec2(32, 0), vec2(32, kH), Color(1.0f), TextureRef{nullptr, rt});
    });
    const Texture t = Frame();
    ExpectColor(t, 10, 5, Color(1, 0, 0, 1));
    ExpectColor(t, 10, kH - 5, Color(0, 1, 0, 1));
    // The painted quarter fills x from 32 to 48 and y from 48 to 96 on the screen, so (36, 91) is
    // magenta and (60, 5) keeps the black clear colour.
    ExpectColor(t, 36, kH - 5, Color(1, 0, 1, 1));
    ExpectColor(t, 60, 5, Color(0, 0, 0, 1));
}

TEST_F(GlRender, AMeshFilterSuppliesTheMeshOfARendererWithoutOne) {
    GameObject* o = world_->CreateObject("Held");
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    // The renderer's own mesh stays unset, so the box can only come from the MeshFilter on the
    // same object.
    o->AddComponent<MeshRenderer>()->sharedMaterials = {Material::Create("Unlit", Color(1, 1, 0, 1))};
    ExpectColor(Frame(), kW / 2, kH / 2, Color(1, 1, 0, 1));
}

TEST_F(GlRender, BlitCopiesATextureIntoARenderTexture) {
    auto src = std::make_shared<Texture>(4, 4, Color(0, 0, 0, 1));
    // A single marked corner in a copy of equal size reveals a flip along either axis.
    src->SetPixel(0, 0, Color(1, 0, 0, 1));  // top-left
    src->filter = TextureFilter::Nearest;
    auto dst = RenderTexture::Create(4, 4, 0);
    rs_->Blit(TextureRef{src, nullptr}, dst);
    Texture read;
    ASSERT_TRUE(dst->ReadPixels(read));
    ExpectColor(read, 0, 0, Color(1, 0, 0, 1));
    ExpectColor(read, 3, 3, Color(0, 0, 0, 1));
}

TEST_F(GlRender, RenderTexturesAreSampledWithTheirFilterInEveryFormat) {
    // Two texels, red (1) on the left and 0 on the right, stretched over the screen: a quarter of
    // the way between their centres a linear sample is three quarters red, a nearest one all red.
    struct Case {
        RenderTextureFormat format;
        TextureFilter filter;
        float wantRed;
    };
    const Case cases[] = {
        {RenderTextureFormat::RGBA8, TextureFilter::Linear, 0.734f},
        {RenderTextureFormat::RGBA8, TextureFilter::Nearest, 1.0f},
        {RenderTextureFormat::RGBAHalf, TextureFilter::Linear, 0.734f},
        {RenderTextureFormat::RHalf, TextureFilter::Linear, 0.734f},
        {RenderTextureFormat::RFloat, TextureFilter::Linear, 0.734f},  // desktop GL filters 32-bit floats
        {RenderTextureFormat::RFloat, TextureFilter::Nearest, 1.0f},
        {RenderTextureFormat::RGBAFloat, TextureFilter::Linear, 0.734f},
    };
    auto left = std::make_shared<Mesh>();
    // In clip space this is the left half at full height, exactly the left one of the two texels.
    left->vertices = {{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0}};
    left->indices = {0, 1, 2, 0, 2, 3};
    auto red = Material::Create("Unlit", Color(1, 0, 0, 1));
    red->cull = CullMode::Off;
    std::shared_ptr<RenderTexture> shown;
    // Subscribed once, outside the loop, and pointed at a new texture through shown; subscribing
    // per case would stack one more rectangle on the overlay each time.
    rs_->onPreRender.Subscribe([&] {
        if (shown) rs_->Overlay().SubmitRect(vec2(0, 0), vec2(kW, kH), Color(1.0f), TextureRef{nullptr, shown});
    });
    for (const Case& c : cases) {
        auto rt = RenderTexture::Create(2, 1, 0, c.format);
        rt->filter = c.filter;
        rs_->ClearRenderTexture(rt, Color(0, 0, 0, 1));
        rs_->SetRenderTarget(rt);
        rs_->DrawMeshNow(*left, mat4(1.0f), *red);
        rs_->SetRenderTarget(nullptr);
        shown = rt;
        const Texture t = Frame();
        const std::string what = Str("format ", int(c.format), ", filter ", int(c.filter));
        // The texel centres land at x = 16 and 48. Pixel 24 has its centre at 24.5, (24.5 - 16) /
        // 32 = 0.266 of the way across, which leaves 0.734 red; nearest still picks the left
        // texel. Only red is compared, because the R formats store nothing else.
        EXPECT_NEAR(t.GetPixel(24, kH / 2).r, c.wantRed, 0.03f) << what;
        // Pixels 4 and 60 lie outside the two centres, so linear filtering must hold the edge
        // texel there and not wrap round to the other side.
        EXPECT_NEAR(t.GetPixel(4, kH / 2).r, 1.0f, 0.02f) << what << ": the left texel itself";
        EXPECT_NEAR(t.GetPixel(60, kH / 2).r, 0.0f, 0.02f) << what << ": the right texel itself";
    }
}

// Pixels outside the top-left 8 x 8 corner that are neither of two flat colours: blended edges.
// Each must be a share of the two (nothing else is drawn there).
int MixedPixels(const Texture& t, Color a, Color b) {
    int mixed = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            // The corner holds the green overlay rectangle, which is neither of the two colours.
            if (x < 8 && y < 8) continue;
            const Color c = t.GetPixel(x, y);
            // Sums the differences of red, green and blue and leaves alpha out. One sample of four
            // gives (0.75, 0, 0.25), which is 0.5 away from red and so clearly counts as mixed.
            auto near = [&](Color w) {
                return std::abs(c.r - w.r) + std::abs(c.g - w.g) + std::abs(c.b - w.b) < 0.02f;
            };
            if (near(a) || near(b)) continue;
            ++mixed;
            // Works for colours with equal channel sums: red and blue both add up to 1, and so
            // does any blend of them, while a third colour mixed in at another brightness would
            // not.
            EXPECT_NEAR(c.r + c.g + c.b, a.r + a.g + a.b, 0.05f) << "at " << x << ", " << y;
        }
    return mixed;
}

TEST_F(GlRender, AMultisampledScreenSmoothsEdgesAndStillShowsTheOverlay) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);
    // Reads world_ and rs_ when called, so the second call fills the replacement world with the
    // same scene.
    auto scene = [&] {
        MeshRenderer* box = AddBox("Box", vec3(0), Material::Create("Unlit", red));
        // A box turned by 30 degrees has slanted edges that cut through pixels; upright edges
        // could fall on pixel borders and blend nothing.
        box->GetGameObject()->GetTransform().SetEulerAngles(vec3(0, 0, 30));
        // Green is captured by value because the callback runs later, during Frame().
        rs_->onPreRender.Subscribe([this, green] { rs_->Overlay().SubmitRect(vec2(0, 0), vec2(8, 8), green); });
    };
    scene();
    const Texture single = Frame();
    EXPECT_EQ(rs_->Backend().ScreenSamples(), 0);
    EXPECT_EQ(MixedPixels(single, red, blue), 0);

    // The same scene on a backend that draws the screen with four samples a pixel.
    world_.reset();
    WorldSettings settings;
    settings.dataDir = dir_.Path();
    // The former world was destroyed first, so rs_ and camera_ point at nothing valid here. rs_ is
    // set again below; camera_ is not and stays unused for the rest of this test.
    world_ = std::make_unique<World>(settings);
    world_->screen.width = kW;
    world_->screen.height = kH;
    rs_ = &world_->AddSystem<RenderSystem>(CreateGlRenderBackend(4));
    rs_->settings.fogEnabled = false;
    AddCamera("Camera", vec3(0, 0, -5), blue);
    scene();
    const Texture smooth = Frame();
    EXPECT_EQ(rs_->Backend().ScreenSamples(), 4);
    ExpectColor(smooth, kW / 2, kH / 2, red);
    ExpectColor(smooth, kW - 2, kH - 2, blue);
    ExpectColor(smooth, 4, 4, green);               // drawn into the multisampled image, not lost in the resolve
    EXPECT_GT(MixedPixels(smooth, red, blue), 20);  // the tilted edges blend red into blue
}

// Every quality level shows the same picture: the 3D image, drawn smaller below full scale, is
// stretched over the whole window, and the overlay is drawn at the window's own size on top.
TEST_F(GlRender, EveryRenderQualityFillsTheWindowAndKeepsTheOverlayAtFullSize) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);
    AddBox("Box", vec3(0), Material::Create("Unlit", red));
    rs_->onPreRender.Subscribe([this, green] { rs_->Overlay().SubmitRect(vec2(0, 0), vec2(8, 8), green); });
    for (const RenderQuality& q : RenderQuality::Levels()) {
        SCOPED_TRACE(q.Describe());
        // Set between frames on the same backend, so each level also has to replace the image
        // buffers of the level before it.
        rs_->Backend().SetScreenQuality(q.samples, q.scale);
        const Texture t = Frame();
        EXPECT_EQ(rs_->Backend().ScreenSamples(), q.samples);
        EXPECT_EQ(rs_->Backend().ScreenScale(), q.scale);
        ExpectColor(t, kW / 2, kH / 2, red);
        ExpectColor(t, kW - 2, kH - 2, blue);
        ExpectColor(t, 2, kH - 2, blue);
        // The rectangle ends at x = 8, so pixel 7 is green and pixel 9 blue. Drawn into an image
        // at half scale and then stretched, it would reach 16 and cover pixel 9.
        ExpectColor(t, 7, 7, green);
        ExpectColor(t, 9, 9, blue);  // not stretched with the 3D image
    }
}

// A GLES 3.0 context on the software driver, the API phones offer; tests skip without one.
class GlesContext {
public:
    // Stops at the first step that fails and leaves the later members null, which Available()
    // reports and the destructor allows for.
    GlesContext(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        sdl_ = true;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("hideout-gles", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            KeepGraphicsDriversLoaded();
        }
    }
    // Undoes the steps in reverse: the context goes before its window, and the window before the
    // video subsystem. sdl_ keeps the subsystem count balanced when the initialisation failed.
    ~GlesContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Available() const { return context_ != nullptr; }

private:
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST(GlesRender, EveryShippedShaderCompilesAndTheSceneDrawsOnGles30) {
    constexpr int kSize = 32;
    // Declared before the world so that the context is still there when the world and its GL
    // objects are destroyed.
    GlesContext es(kSize, kSize);
    if (!es.Available()) GTEST_SKIP() << "no GLES 3.0 context: " << SDL_GetError();
    ASSERT_FALSE(epoxy_is_desktop_gl());
    // Epoxy reports the version as ten times the major number plus the minor one, so 30 is 3.0.
    ASSERT_GE(epoxy_gl_version(), 30);
    // Shaders cached by earlier tests were built in a desktop GL context and are of no use in this
    // one.
    Shader::ClearCache();
    test::TempDir dir;
    WorldSettings settings;
    settings.dataDir = dir.Path();
    {
        World world(settings);
        world.screen.width = world.screen.height = kSize;
        RenderSystem& rs = world.AddSystem<RenderSystem>(CreateGlRenderBackend());
        rs.settings.fogEnabled = false;
        GameObject* cameraObject = world.CreateObject("Camera");
        cameraObject->GetTransform().SetPosition(vec3(0, 0, -5));
        cameraObject->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.ContentPath("shaders")))
            if (entry.path().extension() == ".vert") names.push_back(entry.path().stem().string());
        ASSERT_FALSE(names.empty());
        // Every shader draws a box in one frame (some draw in texture space, over the whole
        // screen), then a plain scene is drawn and read back.
        std::vector<GameObject*> boxes;
        for (const std::string& name : names) {
            GameObject* o = world.CreateObject(name);
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Primitives::Box();
            r->sharedMaterials = {std::make_shared<Material>(Shader::Find(name))};
            boxes.push_back(o);
        }
        // Taken before the first frame, so warnings from both the shader frame and the plain scene
        // are counted.
        const int problemsBefore = Log::ProblemCount();
        world.Step(1.0 / 60.0);
        for (const std::string& name : names) EXPECT_FALSE(Shader::Find(name)->compileFailed) << name;
        // The shader boxes go before the second frame, because some of them would paint over the
        // scene that is checked.
        for (GameObject* o : boxes) world.Destroy(o);

        GameObject* box = world.CreateObject("Red");
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Box();
        r->sharedMaterials = {Material::Create("Unlit", Color(1, 0, 0, 1))};
        rs.onPreRender.Subscribe([&rs] { rs.Overlay().SubmitRect(vec2(0, kSize - 4), vec2(4, 4), Color(0, 1, 0, 1)); });
        // Only requests the picture: the following step draws the frame and writes the file, which
        // is then loaded back for the pixel checks.
        rs.Screenshot(dir.File("es.png"));
        world.Step(1.0 / 60.0);
        EXPECT_EQ(Log::ProblemCount(), problemsBefore) << "warnings or errors while drawing on GLES";
        auto shot = Texture::LoadPng(dir.File("es.png"));
        ASSERT_TRUE(shot);
        auto expect = [&](int x, int y, Color want) {
            const Color c = shot->GetPixel(x, y);
            EXPECT_TRUE(std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 0.05f)
                << "at " << x << ", " << y << ": " << c.r << " " << c.g << " " << c.b;
        };
        expect(kSize / 2, kSize / 2, Color(1, 0, 0, 1));
        expect(kSize - 2, kSize - 2, Color(0, 0, 1, 1));
        // The overlay rectangle starts at y = 32 - 4 = 28 and covers the bottom-left 4 x 4 pixels,
        // (1, 30) among them; counted from the wrong end it would sit at the top.
        expect(1, kSize - 2, Color(0, 1, 0, 1));  // the overlay
    }
    Shader::ClearCache();  // the later tests compile for desktop GL again
}

}  // namespace
}  // namespace hideout
