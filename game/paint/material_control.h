#pragma once
// Material controls: each sets one shader property on one material slot of the renderer on its
// own object, through that slot's property block (the shared material is never changed). Applied
// when play begins; UpdateMaterialProperty() applies again after a change. A property the slot's
// shader does not declare is skipped with a log line.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hideout {

class MaterialPropertyBlock;
class Renderer;

class MaterialControl : public Component {
public:
    int materialIndex = 0;  // the renderer's material slot
    std::string property;   // shader property name

    void UpdateMaterialProperty();
    void Start() override { UpdateMaterialProperty(); }

protected:
    explicit MaterialControl(std::string defaultProperty) : property(std::move(defaultProperty)) {}
    virtual void Apply(MaterialPropertyBlock& block, int id) const = 0;
    virtual const char* TypeName() const = 0;
};

class MaterialColorControl : public MaterialControl {
public:
    MaterialColorControl() : MaterialControl("_Color") {}
    Color color{1.0f};

protected:
    void Apply(MaterialPropertyBlock& block, int id) const override;
    const char* TypeName() const override { return "MaterialColorControl"; }
};

class MaterialFloatControl : public MaterialControl {
public:
    MaterialFloatControl() : MaterialControl("_Value") {}
    float value = 0.0f;

protected:
    void Apply(MaterialPropertyBlock& block, int id) const override;
    const char* TypeName() const override { return "MaterialFloatControl"; }
};

class MaterialTextureControl : public MaterialControl {
public:
    MaterialTextureControl() : MaterialControl("_MainTex") {}
    TextureRef texture;

protected:
    void Apply(MaterialPropertyBlock& block, int id) const override;
    const char* TypeName() const override { return "MaterialTextureControl"; }
};

class MaterialVectorControl : public MaterialControl {
public:
    MaterialVectorControl() : MaterialControl("_Vector") {}
    vec4 vector{0.0f};

protected:
    void Apply(MaterialPropertyBlock& block, int id) const override;
    const char* TypeName() const override { return "MaterialVectorControl"; }
};

// True when `shader`'s sources declare a uniform named `name` (the names materials can set).
bool ShaderDeclaresProperty(const class Shader& shader, std::string_view name);

}  // namespace hideout
