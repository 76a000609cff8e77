/*
 * Checks text built as a mesh in the world instead of as screen quads. The label fills a mesh from
 * its font, text, size and anchor, and hands it to a renderer on the same object with the font's
 * atlas as its texture. The test builds once by hand, then lets frames run to see when the mesh's
 * revision moves.
 */
#include "ui_fixture.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_mesh.h"

namespace hideout::test {
namespace {

using UiTextMesh = UiTest;

TEST_F(UiTextMesh, BuildsOneQuadPerGlyphAroundItsAnchorAndRebuildsOnlyOnChange) {
    GameObject* go = Create("Countdown");
    TextMesh* label = go->AddComponent<TextMesh>();
    label->font = Font::Load(W().ContentPath("fonts/DejaVuSans.ttf"));
    label->text = "30";
    label->characterSize = 2.0f;
    // Builds the mesh at once, so it can be inspected before a frame has run.
    label->Refresh();
    MeshRenderer* r = go->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << "added with the label";
    ASSERT_EQ(r->mesh, label->GetMesh());
    const Mesh& m = *label->GetMesh();
    // Two glyphs with four vertices and two triangles each make 8 vertices and 12 indices.
    EXPECT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.indices.size(), 12u);
    EXPECT_TRUE(m.Validate());
    EXPECT_EQ(r->SharedMaterial()->GetMainTexture().texture, label->font->Atlas(64).texture);
    EXPECT_EQ(r->SharedMaterial()->blend, BlendMode::Alpha);

    // Middle-centre anchor: the block is centred on the origin, in the XY plane.
    vec3 lo(1e9f), hi(-1e9f);
    for (const vec3& v : m.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The sum is zero when the bounds are symmetric; the slack is for glyphs whose ink is not
    // centred in their advance.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.1f);
    EXPECT_LE(hi.x - lo.x, label->Size().x) << "ink lies inside the advance box";
    EXPECT_GT(hi.x - lo.x, 0.8f * label->Size().x);
    EXPECT_GT(hi.y - lo.y, 1.0f) << "digits are most of a 2-unit em tall";
    EXPECT_EQ(lo.z, 0.0f);
    EXPECT_EQ(hi.z, 0.0f);

    const uint64_t rev = m.Revision();
    StepFrames(2);
    EXPECT_EQ(label->GetMesh()->Revision(), rev) << "unchanged text is not rebuilt";
    label->text = "3";
    label->anchor = TextAnchor::LowerLeft;
    StepFrames(1);
    EXPECT_GT(label->GetMesh()->Revision(), rev);
    EXPECT_EQ(label->GetMesh()->vertices.size(), 4u);
    for (const vec3& v : label->GetMesh()->vertices) EXPECT_GE(v.x, -0.01f) << "lower-left anchor: text to the right";
}

}  // namespace
}  // namespace hideout::test
