// Material controls: one property on one slot through the slot's block, never the shared material.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "game/paint/material_control.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// A shader with one property of each kind, in two slots.
std::shared_ptr<Shader> PropsShader() {
    // Built on the first call and reused afterwards, so both slots' materials share one shader.
    // The source has _Value but no separate _Val, which the bad-name test relies on.
    static auto s = Shader::FromSource(
        "Test/Props",
        "layout(location = 0) in vec3 a_Position;\nuniform mat4 u_Model; uniform mat4 u_View; uniform mat4 "
        "u_Projection;\n"
        "void main() { gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0); }\n",
        "precision mediump float;\nuniform vec4 _Color;\nuniform float _Value;\nuniform vec4 _Vector;\n"
        "uniform sampler2D _MainTex;\nuniform vec4 _Tint;\nout vec4 o_Color;\n"
        "void main() { o_Color = _Color * _Value * _Vector * texture(_MainTex, vec2(0.5)) * _Tint; }\n");
    return s;
}

// Holds one object whose renderer has two material slots. Both materials use the same shader, so a
// difference between the slots can come only from their property blocks.
class MaterialControls : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        object_ = Create("Object");
        // The object stays inactive while a test adds controls and fills in their fields, so play
        // begins for them with the final values.
        object_->SetActive(false);
        renderer_ = object_->AddComponent<MeshRenderer>();
        renderer_->mesh = Primitives::Box();
        shared0_ = std::make_shared<Material>(PropsShader());
        shared1_ = std::make_shared<Material>(PropsShader());
        renderer_->sharedMaterials = {shared0_, shared1_};
    }

    // Returns a copy of the slot's block as it is now; a copy taken earlier does not follow later
    // changes.
    MaterialPropertyBlock Block(int slot) const {
        MaterialPropertyBlock b;
        renderer_->GetPropertyBlock(b, slot);
        return b;
    }

    GameObject* object_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Material> shared0_, shared1_;
};

TEST_F(MaterialControls, EachKindSetsItsPropertyOnItsSlotWhenPlayBegins) {
    auto tex = std::make_shared<Texture>(2, 2, Color(0, 1, 0, 1));
    // This control and the texture control keep their default materialIndex, and the checks on
    // slot 0 below depend on that default being 0.
    auto* color = object_->AddComponent<MaterialColorControl>();
    color->color = Color(1, 0, 0, 1);
    auto* value = object_->AddComponent<MaterialFloatControl>();
    value->value = 0.25f;
    value->materialIndex = 1;
    auto* texture = object_->AddComponent<MaterialTextureControl>();
    texture->texture = TextureRef{tex, nullptr};
    auto* vector = object_->AddComponent<MaterialVectorControl>();
    vector->vector = vec4(1, 2, 3, 4);
    vector->materialIndex = 1;
    // The default names are checked before activation, as those are the properties the controls
    // will write.
    EXPECT_EQ(color->property, "_Color");
    EXPECT_EQ(value->property, "_Value");
    EXPECT_EQ(texture->property, "_MainTex");
    EXPECT_EQ(vector->property, "_Vector");
    object_->SetActive(true);
    StepFrames(1);

    const MaterialPropertyBlock b0 = Block(0), b1 = Block(1);
    EXPECT_EQ(b0.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(b0.GetTexture("_MainTex").texture, tex);
    // The absent properties matter as much as the set ones: a control that ignored its
    // materialIndex would leave its value in the wrong slot.
    EXPECT_FALSE(b0.HasProperty("_Value"));
    EXPECT_FLOAT_EQ(b1.GetFloat("_Value"), 0.25f);
    EXPECT_EQ(b1.GetVector("_Vector"), vec4(1, 2, 3, 4));
    EXPECT_FALSE(b1.HasProperty("_Color"));
    EXPECT_EQ(shared0_->GetMainColor(), Color(1.0f)) << "shared materials untouched";
    EXPECT_FALSE(shared1_->HasProperty("_Value"));

    // Applying again after a change keeps the slot's other values.
    color->property = "_Tint";
    color->color = Color(0, 0, 1, 1);
    // Applied by hand, because play has already begun. Writing a fresh block holding only _Tint
    // would lose the _Color set earlier.
    color->UpdateMaterialProperty();
    EXPECT_EQ(Block(0).GetColor("_Tint"), Color(0, 0, 1, 1));
    EXPECT_EQ(Block(0).GetColor("_Color"), Color(1, 0, 0, 1));
}

TEST_F(MaterialControls, BadPropertiesSlotsAndMissingRenderersAreSkippedWithALogLine) {
    struct Case {
        const char* what;
        const char* property;
        int slot;
    };
    // The renderer has two materials, so slots 0 and 1 are valid and 2 is the first one past the
    // end. _Val is the start of _Value, so a plain substring search in the shader source would
    // wrongly accept it.
    const Case cases[] = {
        {"unknown name", "_NoSuchThing", 0}, {"empty name", "", 0},           {"a name only inside another", "_Val", 0},
        {"slot out of range", "_Value", 2},  {"negative slot", "_Value", -1},
    };
    object_->SetActive(true);
    for (const Case& c : cases) {
        auto* control = object_->AddComponent<MaterialFloatControl>();
        control->property = c.property;
        control->materialIndex = c.slot;
        control->value = 9.0f;
        // Counted after the component is added and filled in, so the new log line must come from
        // the direct call below.
        const int problems = Log::ProblemCount();
        control->UpdateMaterialProperty();
        EXPECT_GT(Log::ProblemCount(), problems) << c.what;
        // Both slots are checked in every row, so a bad index cannot end up writing to a valid
        // slot, and not even an empty block may be left behind.
        EXPECT_FALSE(renderer_->HasPropertyBlock(0)) << c.what;
        EXPECT_FALSE(renderer_->HasPropertyBlock(1)) << c.what;
        // Removed so that one row's bad control cannot act or log during the next.
        W().Destroy(control);
    }
    GameObject* bare = Create("Bare");
    // Counted before the component is added, because here the control runs by itself: the line may
    // come from the add or from the frame after it.
    const int problems = Log::ProblemCount();
    bare->AddComponent<MaterialColorControl>();
    StepFrames(1);
    EXPECT_GT(Log::ProblemCount(), problems) << "no renderer on the object";
}

}  // namespace
}  // namespace hideout
