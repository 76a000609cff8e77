/*
 * Overrides one shader property on one material slot through a property block, leaving the shared
 * material unchanged. UpdateMaterialProperty checks renderer, slot and property in that order, and
 * logs and stops at the first failure. The subclass's Apply then writes its colour, float, texture
 * or vector. Whether a property exists is decided by searching the shader's source text.
 */
#include "game/paint/material_control.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace hideout {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A whole-word occurrence of `name` after the keyword "uniform" on the same line.
bool Declares(const std::string& source, std::string_view name) {
    size_t at = 0;
    while ((at = source.find(name, at)) != std::string::npos) {
        const size_t end = at + name.size();
        // Both neighbours must be non-name characters, so "_Color" is not found inside "_Color2"
        // or "my_Color".
        const bool whole =
            (at == 0 || !IsNameChar(source[at - 1])) && (end >= source.size() || !IsNameChar(source[end]));
        if (whole) {
            const size_t lineStart = source.rfind('\n', at);
            const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
            // Looks only at the text before the name on its line: "uniform vec4 _Color;" counts,
            // "c = _Color;" does not.
            if (source.substr(from, at - from).find("uniform") != std::string::npos) return true;
        }
        at = end;
    }
    return false;
}

}  // namespace

bool ShaderDeclaresProperty(const Shader& shader, std::string_view name) {
    // An empty name would match everywhere without moving the search in Declares forward, so its
    // loop would not end.
    if (name.empty()) return false;
    return Declares(shader.VertexSource(), name) || Declares(shader.FragmentSource(), name);
}

void MaterialControl::UpdateMaterialProperty() {
    const std::string& objectName = GetGameObject()->name;
    Renderer* r = GetGameObject()->GetComponent<Renderer>();
    if (!r) {
        Log::Warning(Str(TypeName(), " on '", objectName, "': no renderer on the object; skipped"));
        return;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index, and the range
    // before the slot is read.
    if (materialIndex < 0 || size_t(materialIndex) >= r->sharedMaterials.size() ||
        !r->sharedMaterials[size_t(materialIndex)]) {
        Log::Warning(
            Str(TypeName(), " on '", objectName, "': material slot ", materialIndex, " does not exist; skipped"));
        return;
    }
    const Material& m = *r->sharedMaterials[size_t(materialIndex)];
    if (property.empty() || !m.GetShader() || !ShaderDeclaresProperty(*m.GetShader(), property)) {
        Log::Warning(Str(TypeName(), " on '", objectName, "': shader '", m.GetShader() ? m.GetShader()->Name() : "",
                         "' has no property '", property, "'; skipped"));
        return;
    }
    MaterialPropertyBlock block;
    // Starts from the slot's present block, so other properties overridden there survive when the
    // block is set again.
    r->GetPropertyBlock(block, materialIndex);
    Apply(block, Shader::PropertyToID(property));
    r->SetPropertyBlock(block, materialIndex);
}

void MaterialColorControl::Apply(MaterialPropertyBlock& block, int id) const { block.SetColor(id, color); }
void MaterialFloatControl::Apply(MaterialPropertyBlock& block, int id) const { block.SetFloat(id, value); }
void MaterialTextureControl::Apply(MaterialPropertyBlock& block, int id) const { block.SetTexture(id, texture); }
void MaterialVectorControl::Apply(MaterialPropertyBlock& block, int id) const { block.SetVector(id, vector); }

}  // namespace hideout
