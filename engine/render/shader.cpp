#include "engine/render/shader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {
namespace {

// propertyNames is indexed by property id and propertyIds is its inverse, so both must grow
// together.
struct ShaderRegistry {
    std::unordered_map<std::string, std::shared_ptr<Shader>> byName;
    std::string searchPath;
    std::unordered_map<std::string, int> propertyIds;
    std::vector<std::string> propertyNames;
    uint64_t nextId = 0;
};

// Built on first call, so shaders or property ids created during static initialisation find it
// ready.
ShaderRegistry& Registry() {
    static ShaderRegistry r;
    return r;
}

// An explicitly set directory wins, then the current world's content, then the directory built
// into the program.
std::string SearchPath() {
    auto& r = Registry();
    if (!r.searchPath.empty()) return r.searchPath;
    if (World::HasCurrent()) return World::Current().ContentPath("shaders");
    return std::string(HIDEOUT_CONTENT_DIR) + "/shaders";
}

// "UI/Text Outline" becomes "ui_text_outline". Names that differ only in case or in these
// separators share the same files.
std::string FileStem(std::string_view name) {
    std::string s;
    for (char c : name)
        s += (c == ' ' || c == '/' || c == '\\') ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Resolves #include "file" lines (relative to the shader directory) and drops #version lines:
// the renderer writes the version for the platform (desktop core or ES).
bool Preprocess(const std::string& dir, const std::string& source, const std::string& fileForLog, std::string& out,
                int depth = 0) {
    std::istringstream in(source);
    std::string line;
    bool ok = true;
    while (std::getline(in, line)) {
        // The view points into `line`, so it is good only until the next getline.
        size_t p = line.find_first_not_of(" \t");
        std::string_view t = p == std::string::npos ? std::string_view{} : std::string_view(line).substr(p);
        if (t.starts_with("#version")) {
            // A blank line takes its place to keep the following line numbers in step with the
            // file.
            out += "\n";
            continue;
        }
        if (t.starts_with("#include")) {
            const size_t a = t.find('"'), b = t.rfind('"');
            // A single quote mark makes a equal b and is rejected too. The depth limit ends files
            // that include each other in a circle: the top file is depth 0, and an include met at
            // depth 5 fails.
            if (a == std::string::npos || b <= a || depth > 4) {
                Log::Error(Str("Shader file '", fileForLog, "': bad #include line: ", line));
                ok = false;
                // Carries on after an error so that one pass logs every bad line.
                continue;
            }
            const std::string inc = dir + "/" + std::string(t.substr(a + 1, b - a - 1));
            std::string text;
            if (!ReadFile(inc, text)) {
                Log::Error(Str("Shader file '", fileForLog, "' includes '", inc, "', which is missing"));
                ok = false;
                continue;
            }
            // The recursive call stands before `&& ok`; the other way round, an earlier error
            // would skip this file's text.
            ok = Preprocess(dir, text, inc, out, depth + 1) && ok;
            continue;
        }
        out += line;
        out += '\n';
    }
    return ok;
}

// Drops a repeated single uniform declaration ("uniform vec4 u_FogColor;") so a shader may
// declare a uniform that an included file declares too (GLSL rejects the second one).
void DropRepeatedUniforms(std::string& source) {
    std::istringstream in(source);
    std::string out, line;
    std::vector<std::string> seen;
    while (std::getline(in, line)) {
        // Comments and spacing are stripped for the comparison only; the line is written out
        // unchanged.
        std::string code = line.substr(0, line.find("//"));
        std::istringstream words(code);
        std::string w, normal;
        while (words >> w) normal += (normal.empty() ? "" : " ") + w;
        // Lists, arrays and uniform blocks are left alone, since one line of these may declare
        // more than a single plain name.
        const bool simple =
            normal.starts_with("uniform ") && normal.ends_with(";") && normal.find_first_of(",[{") == std::string::npos;
        if (simple) {
            // Makes "uniform vec4 x ;" equal to "uniform vec4 x;".
            if (normal.size() > 1 && normal[normal.size() - 2] == ' ') normal.erase(normal.size() - 2, 1);
            if (std::find(seen.begin(), seen.end(), normal) != seen.end()) {
                out += '\n';
                continue;
            }
            seen.push_back(normal);
        }
        out += line;
        out += '\n';
    }
    source = std::move(out);
}

const char* kFallbackVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
void main() { gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0); }
)";

// GLSL ES has no default float precision in fragment shaders, so the precision line is required
// there.
const char* kFallbackFragment = R"(
precision mediump float;
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = _Color; }
)";

}  // namespace

const char* Shader::FallbackVertexSource() { return kFallbackVertex; }
const char* Shader::FallbackFragmentSource() { return kFallbackFragment; }

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, bool fallback)
    : name_(std::move(name)),
      vertex_(std::move(vertexSource)),
      fragment_(std::move(fragmentSource)),
      fallback_(fallback),
      id_(++Registry().nextId) {
    ParsePragmas();
}

// The fallback is cached under the requested name as well, so a missing file is looked for and
// logged once, until ClearCache.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.byName.find(std::string(name));
    if (it != r.byName.end()) return it->second;

    const std::string dir = SearchPath();
    const std::string stem = dir + "/" + FileStem(name);
    std::string vs, fs, vsOut, fsOut;
    std::shared_ptr<Shader> shader;
    if (!ReadFile(stem + ".vert", vs) || !ReadFile(stem + ".frag", fs)) {
        Log::Warning(
            Str("Shader '", name, "': file '", stem, ".vert' or '.frag' is missing; using the built-in fallback"));
        shader = std::make_shared<Shader>(std::string(name), kFallbackVertex, kFallbackFragment, true);
    } else if (!Preprocess(dir, vs, stem + ".vert", vsOut) || !Preprocess(dir, fs, stem + ".frag", fsOut)) {
        Log::Warning(Str("Shader '", name, "': using the built-in fallback"));
        shader = std::make_shared<Shader>(std::string(name), kFallbackVertex, kFallbackFragment, true);
    } else {
        // Has to follow Preprocess, because the repeats appear only once the included text is
        // merged in.
        DropRepeatedUniforms(vsOut);
        DropRepeatedUniforms(fsOut);
        shader = std::make_shared<Shader>(std::string(name), std::move(vsOut), std::move(fsOut), false);
    }
    r.byName.emplace(std::string(name), shader);
    return shader;
}

// A failed include is logged and its line left out; the rest of the source is still used, with no
// switch to the fallback.
std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string vertexSource, std::string fragmentSource) {
    std::string vs, fs;
    const std::string dir = SearchPath();
    Preprocess(dir, vertexSource, name + " (vertex)", vs);
    Preprocess(dir, fragmentSource, name + " (fragment)", fs);
    DropRepeatedUniforms(vs);
    DropRepeatedUniforms(fs);
    return std::make_shared<Shader>(std::move(name), std::move(vs), std::move(fs), false);
}

// Ids count up from 0 in order of first request. ClearCache leaves them alone, so stored ids stay
// good after shaders are reloaded.
int Shader::PropertyToID(std::string_view name) {
    auto& r = Registry();
    auto it = r.propertyIds.find(std::string(name));
    if (it != r.propertyIds.end()) return it->second;
    const int id = int(r.propertyNames.size());
    r.propertyNames.emplace_back(name);
    r.propertyIds.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string empty;
    auto& r = Registry();
    return (id >= 0 && size_t(id) < r.propertyNames.size()) ? r.propertyNames[size_t(id)] : empty;
}

// Shaders still held elsewhere live on through their shared pointers; only the next Find loads
// anew.
void Shader::ClearCache() { Registry().byName.clear(); }
void Shader::SetSearchPath(std::string directory) {
    Registry().searchPath = std::move(directory);
    ClearCache();
}

// When a tag is declared twice the first one wins, and the vertex stage is read before the
// fragment stage.
const std::string& Shader::GetTag(std::string_view key) const {
    static const std::string empty;
    for (auto& [k, v] : tags_)
        if (k == key) return v;
    return empty;
}

// For queue, blend, zwrite, ztest and cull a later valid line overrides an earlier one, so the
// fragment stage has the last word.
void Shader::ParsePragmas() {
    // Pragmas live in either stage; they are blanked out so the compiler never sees them.
    for (std::string* src : {&vertex_, &fragment_}) {
        std::string out;
        std::istringstream in(*src);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string w0, w1, key, value;
            words >> w0 >> w1;
            if (w0 != "#pragma" || w1 != "hideout") {
                out += line;
                out += '\n';
                continue;
            }
            out += '\n';
            words >> key >> value;
            auto bad = [&] { Log::Warning(Str("Shader '", name_, "': unknown pragma line '", line, "'")); };
            if (key == "queue") {
                try {
                    // stoi throws on a missing or non-numeric value before the assignment, so
                    // renderQueue keeps its earlier value.
                    renderQueue = std::stoi(value);
                } catch (...) {
                    bad();
                }
            } else if (key == "blend") {
                if (value == "opaque")
                    blend = BlendMode::Opaque;
                else if (value == "alpha")
                    blend = BlendMode::Alpha;
                else if (value == "additive")
                    blend = BlendMode::Additive;
                else
                    bad();
            } else if (key == "zwrite") {
                // Any value except "off" turns depth writing on, without a warning.
                depthWrite = value != "off";
            } else if (key == "ztest") {
                depthTest = value != "off";
            } else if (key == "cull") {
                if (value == "back")
                    cull = CullMode::Back;
                else if (value == "front")
                    cull = CullMode::Front;
                else if (value == "off")
                    cull = CullMode::Off;
                else
                    bad();
            } else if (key == "tag") {
                // Here `value` is the tag's name and the next word its content: "tag Kind Solid"
                // stores the pair (Kind, Solid).
                std::string tagValue;
                words >> tagValue;
                tags_.emplace_back(value, tagValue);
            } else {
                bad();
            }
        }
        *src = std::move(out);
    }
}

}  // namespace hideout
