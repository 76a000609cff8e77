/*
 * Keeps shader parameters in a flat list searched by integer id, and sets up materials with a
 * shader, a main color and render state. Setters go through Slot, which finds or appends an entry;
 * getters go through Find and return a default when the id is absent.
 */
#include "engine/render/material.h"

namespace hideout {

// Reusing an id changes its type tag but leaves the other fields alone. After SetFloat(id, 2) and
// SetTexture(id, t), GetFloat(id) still returns 2, because getters ignore the tag.
ShaderPropertyValue& ShaderProperties::Slot(int id, ShaderPropertyType type) {
    for (auto& v : values_)
        if (v.id == id) {
            v.type = type;
            return v;
        }
    values_.push_back(ShaderPropertyValue{id, type});
    return values_.back();
}

const ShaderPropertyValue* ShaderProperties::Find(int id) const {
    for (auto& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

void ShaderProperties::SetFloat(int id, float v) { Slot(id, ShaderPropertyType::Float).value = vec4(v, 0, 0, 0); }
void ShaderProperties::SetColor(int id, Color c) { Slot(id, ShaderPropertyType::Color).value = c; }
void ShaderProperties::SetVector(int id, vec4 v) { Slot(id, ShaderPropertyType::Vector).value = v; }
void ShaderProperties::SetMatrix(int id, const mat4& m) { Slot(id, ShaderPropertyType::Matrix).matrix = m; }
void ShaderProperties::SetTexture(int id, TextureRef t) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(t);
}

float ShaderProperties::GetFloat(int id) const {
    const auto* v = Find(id);
    return v ? v->value.x : 0.0f;
}
Color ShaderProperties::GetColor(int id) const {
    const auto* v = Find(id);
    return v ? v->value : Color(0.0f);
}
vec4 ShaderProperties::GetVector(int id) const {
    const auto* v = Find(id);
    return v ? v->value : vec4(0.0f);
}
mat4 ShaderProperties::GetMatrix(int id) const {
    const auto* v = Find(id);
    // An unset matrix reads as identity, not zero.
    return v ? v->matrix : mat4(1.0f);
}
TextureRef ShaderProperties::GetTexture(int id) const {
    const auto* v = Find(id);
    return v ? v->texture : TextureRef{};
}

int Material::MainColorId() {
    // The static makes the name lookup run once, on the first call.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(shader ? std::move(shader) : Shader::Find("Standard"));
    SetMainColor(Color(1.0f));
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    // Replaces the white that the constructor has just set.
    m->SetMainColor(color);
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> s) {
    if (!s) s = Shader::Find("Standard");
    shader_ = std::move(s);
    // These copies overwrite the material's own render state, so apply per-material overrides
    // after SetShader.
    renderQueue = shader_->renderQueue;
    blend = shader_->blend;
    depthTest = shader_->depthTest;
    depthWrite = shader_->depthWrite;
    cull = shader_->cull;
}

}  // namespace hideout
