#pragma once
// Shader: a GLSL program found by name. Shader::Find("Standard") reads
// content/shaders/standard.vert and standard.frag (name lower-cased, spaces and '/' become '_').
// Files are GLSL 330 core kept compatible with GLSL ES 3.0; the renderer writes the #version
// line. A shader can declare defaults for its materials with pragma lines:
//   #pragma hideout queue 3000        render queue (2000 geometry, 3000 transparent)
//   #pragma hideout blend alpha       opaque | alpha | additive
//   #pragma hideout zwrite off        depth write; "ztest off" disables the depth test
//   #pragma hideout cull off          back | front | off
//   #pragma hideout tag RenderType Opaque   tags matched by replacement shaders
//   #include "common.glsl"            textual include from content/shaders
// A missing file or a program that does not compile is logged and drawn with the built-in
// fallback (an unlit plain colour from "_Color").
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hideout {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
public:
    // Cached by name; never null. A shader whose files are missing is the fallback under that
    // name (IsFallback() true, logged once).
    static std::shared_ptr<Shader> Find(std::string_view name);
    // A shader from source text (tests, generated shaders). Not cached under the name.
    static std::shared_ptr<Shader> FromSource(std::string name, std::string vertexSource, std::string fragmentSource);
    // Process-wide numeric id of a property name ("_Color" -> n); faster than strings per frame.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
    // Forgets cached shaders (tests that change the content directory).
    static void ClearCache();
    // Directory the files are read from; default: the current world's content/shaders.
    static void SetSearchPath(std::string directory);

    const std::string& Name() const { return name_; }
    const std::string& VertexSource() const { return vertex_; }
    const std::string& FragmentSource() const { return fragment_; }
    bool IsFallback() const { return fallback_; }
    // Value of a tag, or "" when absent.
    const std::string& GetTag(std::string_view key) const;
    uint64_t Id() const { return id_; }

    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;

    // Set by the GPU backend when its program failed to compile (it then draws the fallback).
    mutable bool compileFailed = false;

    // The built-in fallback program's sources.
    static const char* FallbackVertexSource();
    static const char* FallbackFragmentSource();

    Shader(std::string name, std::string vertexSource, std::string fragmentSource, bool fallback);

private:
    void ParsePragmas();

    std::string name_;
    std::string vertex_;
    std::string fragment_;
    bool fallback_ = false;
    uint64_t id_;
    std::vector<std::pair<std::string, std::string>> tags_;
};

}  // namespace hideout
