// Materials, property blocks, shaders by name and renderer material slots (no GPU needed).
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

namespace hideout {
namespace {

TEST(Material, NamedPropertiesOfEveryKindReadBackAndMissingOnesReadAsDefaults) {
    auto m = Material::Create("Standard", Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(m->GetMainColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    m->SetFloat("_Visible", 1.0f);
    m->SetVector("_CamPos", vec4(1, 2, 3, 4));
    const mat4 mat = glm::mat4(2.0f);
    m->SetMatrix("_V_Mat", mat);
    auto tex = std::make_shared<Texture>(2, 2);
    m->SetTexture("_MainTex", tex);
    EXPECT_FLOAT_EQ(m->GetFloat("_Visible"), 1.0f);
    EXPECT_EQ(m->GetVector("_CamPos"), vec4(1, 2, 3, 4));
    EXPECT_EQ(m->GetMatrix("_V_Mat"), mat);
    EXPECT_EQ(m->GetTexture("_MainTex").texture, tex);
    EXPECT_TRUE(m->HasProperty("_Visible"));
    EXPECT_FALSE(m->HasProperty("_Nothing"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Nothing"), 0.0f);
    // A missing matrix reads as the identity, unlike the zero of a missing float.
    EXPECT_EQ(m->GetMatrix("_Nothing"), mat4(1.0f));
    // Setting again replaces, including a change of kind.
    m->SetFloat("_Visible", 0.0f);
    // The name already holds a vector, so its entry has to change type to Color as well as value.
    m->SetColor("_CamPos", Color(1.0f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Visible"), 0.0f);
    EXPECT_EQ(m->properties.Find(Shader::PropertyToID("_CamPos"))->type, ShaderPropertyType::Color);
    const auto copy = m->Clone();
    copy->SetFloat("_Visible", 5.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Visible"), 0.0f);
}

// The search path outlives the fixture, so TearDown sets it again; otherwise later lookups would
// still go to this test's directory.
class ShaderFiles : public ::testing::Test {
protected:
    void SetUp() override { Shader::SetSearchPath(dir_.Path()); }
    void TearDown() override { Shader::SetSearchPath(""); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_.File(name)) << text; }
    test::TempDir dir_;
};

TEST_F(ShaderFiles, ADroppedInShaderIsFoundByNameWithItsIncludesAndRenderState) {
    Write("common_bits.glsl", "uniform vec4 u_FogColor;\nfloat Half(float v) { return v * 0.5; }\n");
    Write("vision_fan.vert", "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    // The second u_FogColor declaration has odd spacing and a trailing comment, so dropping it
    // takes more than comparing whole lines of text.
    Write("vision_fan.frag",
          "#version 330 core\n#pragma hideout queue 3100\n#pragma hideout blend additive\n#pragma hideout zwrite off\n"
          "#pragma hideout cull off\n#pragma hideout tag RenderType Fan\n#include \"common_bits.glsl\"\n"
          "uniform  vec4 u_FogColor ; // declared by the include as well\nout vec4 o;\nvoid main() { o = "
          "vec4(Half(1.0)); }\n");
    // The name maps to a file stem in lower case with an underscore for the space: Vision Fan
    // loads vision_fan.vert and vision_fan.frag.
    auto s = Shader::Find("Vision Fan");
    EXPECT_FALSE(s->IsFallback());
    EXPECT_EQ(Shader::Find("Vision Fan"), s) << "cached by name";
    EXPECT_NE(s->FragmentSource().find("float Half"), std::string::npos);
    EXPECT_EQ(s->FragmentSource().find("#version"), std::string::npos) << "the renderer writes the version";
    EXPECT_EQ(s->FragmentSource().find("#pragma hideout"), std::string::npos);
    const std::string& fs = s->FragmentSource();
    EXPECT_EQ(fs.find("u_FogColor", fs.find("u_FogColor") + 1), std::string::npos) << "a repeated uniform is dropped";
    EXPECT_EQ(s->GetTag("RenderType"), "Fan");
    Material m(s);
    EXPECT_EQ(m.renderQueue, 3100);
    EXPECT_EQ(m.blend, BlendMode::Additive);
    EXPECT_FALSE(m.depthWrite);
    EXPECT_EQ(m.cull, CullMode::Off);
}

TEST_F(ShaderFiles, MissingFilesAndIncludesFallBackWithALogLine) {
    Write("bad_include.vert", "void main() {}\n");
    Write("bad_include.frag", "#include \"nowhere.glsl\"\nvoid main() {}\n");
    for (const char* name : {"No Such Shader", "Bad Include"}) {
        SCOPED_TRACE(name);
        // Taken anew for each name, so each failed lookup has to log a problem itself.
        const int problems = Log::ProblemCount();
        auto s = Shader::Find(name);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->IsFallback());
        EXPECT_EQ(s->Name(), name);
        EXPECT_GT(Log::ProblemCount(), problems);
    }
}

TEST(ShippedShaders, StandardUnlitParticleAndUiAreFound) {
    // Find answers from its cache by name, so clearing it makes these lookups load again rather
    // than return what an earlier test left.
    Shader::ClearCache();
    for (const char* name : {"Standard", "Unlit", "Particle", "UI"})
        EXPECT_FALSE(Shader::Find(name)->IsFallback()) << name;
    EXPECT_EQ(Shader::Find("Particle")->blend, BlendMode::Alpha);
}

class RendererSlots : public test::TestWorld {};

TEST_F(RendererSlots, OwnMaterialInstancesAndPropertyBlocksLeaveTheSharedMaterialAlone) {
    auto shared = Material::Create("Standard", Color(1, 0, 0, 1));
    auto* a = Create("A")->AddComponent<MeshRenderer>();
    auto* b = Create("B")->AddComponent<MeshRenderer>();
    // Both slots hold the same pointer, so making an instance for slot 1 must not touch slot 0.
    a->sharedMaterials = {shared, shared};
    b->SetSharedMaterial(shared);

    Material* own = a->GetMaterial(1);
    EXPECT_EQ(a->GetMaterial(1), own) << "the instance is made once";
    own->SetMainColor(Color(0, 1, 0, 1));
    EXPECT_EQ(shared->GetMainColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(a->sharedMaterials[0], shared);
    a->sharedMaterials[1] = shared;
    // A new assignment gets a fresh instance of the shared material on the next call (compared by
    // colour: the old instance's memory may be reused for the new one).
    EXPECT_EQ(a->GetMaterial(1)->GetMainColor(), Color(1, 0, 0, 1));

    MaterialPropertyBlock block;
    block.SetFloat("_Visible", 1.0f);
    b->SetPropertyBlock(block);
    // The same block is changed and reused for slot 2; reading 1 back from the renderer-wide block
    // below shows that SetPropertyBlock keeps a copy.
    block.SetFloat("_Visible", 0.0f);
    b->SetPropertyBlock(block, 2);
    MaterialPropertyBlock read;
    b->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_Visible"), 1.0f);
    b->GetPropertyBlock(read, 2);
    EXPECT_FLOAT_EQ(read.GetFloat("_Visible"), 0.0f);
    // The variable still holds slot 2's value here, so a slot without a block has to empty it; the
    // renderer-wide block is not returned in its place.
    b->GetPropertyBlock(read, 1);
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_FALSE(b->HasPropertyBlock(1));
    EXPECT_TRUE(b->HasPropertyBlock(2));
    EXPECT_FALSE(shared->HasProperty("_Visible"));
}

TEST_F(RendererSlots, WorldBoundsFollowTheTransform) {
    auto* r = Create("Box")->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(vec3(2, 2, 2));
    r->GetTransform().SetPosition(vec3(10, 0, 0));
    r->GetTransform().SetLocalScale(vec3(2, 1, 1));
    r->GetTransform().SetEulerAngles(vec3(0, 90, 0));
    // The scale doubles the x half-size from 1 to 2, then the quarter turn about y swaps x and z:
    // extents go from (2, 1, 1) to (1, 1, 2).
    const Bounds b = r->GetWorldBounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace hideout
