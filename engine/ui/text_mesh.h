#pragma once
// TextMesh: a text label in the 3D scene. It builds a mesh of glyph quads in the object's local XY
// plane (y up, text running along +x, readable from -z like a quad primitive) with the font's
// atlas, and hands it to the MeshRenderer on the same object (added when missing). The mesh is
// rebuilt only when the text or its look changes.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace hideout {

class Material;
class Mesh;
class MeshRenderer;

class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    std::shared_ptr<Font> font;                    // empty = the UI system's default font
    float characterSize = 1.0f;                    // world units per em
    int fontSize = 64;                             // raster resolution, pixels per em
    TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text block sits at the origin
    Alignment alignment = Alignment::Center;       // lines within the block
    float lineSpacing = 1.0f;
    FontStyle fontStyle = FontStyle::Normal;
    Color color{1.0f};

    // Rebuilds now if anything changed (LateUpdate does it every frame otherwise).
    void Refresh();
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    MeshRenderer* GetRenderer() const;
    // Size of the text block in local units.
    vec2 Size() const { return size_; }

    void Awake() override;
    void LateUpdate() override;

private:
    Font& UsedFont() const;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    TextLayoutResult layout_;
    vec2 size_{0};
    // What the mesh was built from.
    std::string builtText_;
    const Font* builtFont_ = nullptr;
    float builtSize_ = -1.0f, builtSpacing_ = -1.0f;
    int builtPixels_ = -1;
    int builtAnchor_ = -1, builtAlignment_ = -1, builtStyle_ = -1;
    Color builtColor_{-1.0f};
};

}  // namespace hideout
