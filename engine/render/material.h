#pragma once
// Material: a shader plus named property values (floats, colours, vectors, matrices, textures)
// and render state. MaterialPropertyBlock: per-renderer (or per-slot) overrides applied on top of
// a shared material without changing it. Property names are the shader's uniform names ("_Color").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace hideout {

enum class ShaderPropertyType { Float, Color, Vector, Matrix, Texture };

struct ShaderPropertyValue {
    int id = -1;  // Shader::PropertyToID
    ShaderPropertyType type = ShaderPropertyType::Float;
    vec4 value{0.0f};  // float in x; colour and vector in xyzw
    mat4 matrix{1.0f};
    TextureRef texture;
};

// A list of named values; the common part of Material and MaterialPropertyBlock.
class ShaderProperties {
public:
    void SetFloat(int id, float v);
    void SetColor(int id, Color c);
    void SetVector(int id, vec4 v);
    void SetMatrix(int id, const mat4& m);
    void SetTexture(int id, TextureRef t);
    // Missing properties read as 0 / black / identity / empty.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    vec4 GetVector(int id) const;
    mat4 GetMatrix(int id) const;
    TextureRef GetTexture(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    const ShaderPropertyValue* Find(int id) const;
    const std::vector<ShaderPropertyValue>& Values() const { return values_; }
    bool Empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }

private:
    ShaderPropertyValue& Slot(int id, ShaderPropertyType type);
    std::vector<ShaderPropertyValue> values_;
};

// Name-based accessors shared by Material and MaterialPropertyBlock.
template <class Derived>
class ShaderPropertyAccess {
public:
    void SetFloat(std::string_view name, float v) { P().SetFloat(Shader::PropertyToID(name), v); }
    void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
    void SetColor(std::string_view name, Color c) { P().SetColor(Shader::PropertyToID(name), c); }
    void SetVector(std::string_view name, vec4 v) { P().SetVector(Shader::PropertyToID(name), v); }
    void SetMatrix(std::string_view name, const mat4& m) { P().SetMatrix(Shader::PropertyToID(name), m); }
    void SetTexture(std::string_view name, TextureRef t) { P().SetTexture(Shader::PropertyToID(name), std::move(t)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(name, TextureRef{std::move(t), nullptr});
    }
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
        SetTexture(name, TextureRef{nullptr, std::move(t)});
    }
    void SetFloat(int id, float v) { P().SetFloat(id, v); }
    void SetColor(int id, Color c) { P().SetColor(id, c); }
    void SetVector(int id, vec4 v) { P().SetVector(id, v); }
    void SetMatrix(int id, const mat4& m) { P().SetMatrix(id, m); }
    void SetTexture(int id, TextureRef t) { P().SetTexture(id, std::move(t)); }

    float GetFloat(std::string_view name) const { return CP().GetFloat(Shader::PropertyToID(name)); }
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    Color GetColor(std::string_view name) const { return CP().GetColor(Shader::PropertyToID(name)); }
    vec4 GetVector(std::string_view name) const { return CP().GetVector(Shader::PropertyToID(name)); }
    mat4 GetMatrix(std::string_view name) const { return CP().GetMatrix(Shader::PropertyToID(name)); }
    TextureRef GetTexture(std::string_view name) const { return CP().GetTexture(Shader::PropertyToID(name)); }
    bool HasProperty(std::string_view name) const { return CP().Has(Shader::PropertyToID(name)); }
    float GetFloat(int id) const { return CP().GetFloat(id); }
    Color GetColor(int id) const { return CP().GetColor(id); }
    vec4 GetVector(int id) const { return CP().GetVector(id); }
    bool HasProperty(int id) const { return CP().Has(id); }

private:
    ShaderProperties& P() { return static_cast<Derived*>(this)->properties; }
    const ShaderProperties& CP() const { return static_cast<const Derived*>(this)->properties; }
};

class Material : public ShaderPropertyAccess<Material> {
public:
    // Uses the shader's render-state defaults. A null shader means the "Standard" shader.
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // Material with Shader::Find(shaderName).
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = Color(1.0f));
    // A copy (own properties, same shader): a renderer's own material instance.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // Changes the shader and takes its render-state defaults; properties are kept.
    void SetShader(std::shared_ptr<Shader> s);
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }

    // The main colour "_Color" and main texture "_MainTex".
    Color GetMainColor() const { return GetColor(MainColorId()); }
    void SetMainColor(Color c) { SetColor(MainColorId(), c); }
    void SetMainTexture(TextureRef t) { SetTexture(MainTexId(), std::move(t)); }
    TextureRef GetMainTexture() const { return properties.GetTexture(MainTexId()); }
    void CopyPropertiesFrom(const Material& other) { properties = other.properties; }

    static int MainColorId();
    static int MainTexId();

    std::string name;
    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;
    ShaderProperties properties;

private:
    std::shared_ptr<Shader> shader_;
};

class MaterialPropertyBlock : public ShaderPropertyAccess<MaterialPropertyBlock> {
public:
    bool IsEmpty() const { return properties.Empty(); }
    void Clear() { properties.Clear(); }
    ShaderProperties properties;
};

}  // namespace hideout
