// OpenGL 3.3 core backend. Vertex layout (all meshes): location 0 position, 1 normal, 2 uv,
// 3 colour. Built-in uniforms: u_Model, u_View, u_Projection, u_CameraPosition, u_LightDirection,
// u_LightColor, u_AmbientColor, u_FogColor, u_FogParams, u_Time, u_ScreenSize. Material and
// property-block values go to the uniforms of the same name. CPU textures are uploaded bottom row
// first so that v = 0 is the bottom of the image, the same as render textures.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"

namespace hideout {
namespace {

// Every shader is written once for desktop GL 3.3 and GLES 3.0; only the first line differs.
constexpr const char* kDesktopHeader = "#version 330 core\n#define HIDEOUT_GL 1\n";
// GLSL wants #version ahead of everything else, so Compile puts one of these headers in front and
// shader bodies must not bring their own.
constexpr const char* kEsHeader = "#version 300 es\n#define HIDEOUT_GL 1\n";

// The corners of blitQuad_ are already in clip space, so x and y pass straight through and no
// matrix or screen size takes part.
const char* kBlitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
out vec2 v_UV;
void main() { v_UV = a_UV; gl_Position = vec4(a_Position.xy, 0.0, 1.0); }
)";
const char* kBlitFragment = R"(
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV); }
)";
// 2D overlay: pixel positions, v-down texture coordinates, red-channel coverage for glyphs.
const char* kOverlayVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_UV;
out vec4 v_Color;
out float v_Mask;
void main() {
    v_UV = vec2(a_UV.x, 1.0 - a_UV.y);
    v_Color = a_Color;
    v_Mask = a_Position.z;
    vec2 ndc = vec2(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";
// v_Mask is the same at all four corners of a quad, so it arrives as 0 or 1 and 0.5 tells them
// apart. A masked texel with red 0.4 becomes white with alpha 0.4 and is then tinted by the vertex
// colour.
const char* kOverlayFragment = R"(
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in float v_Mask;
out vec4 o_Color;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    if (v_Mask > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    o_Color = t * v_Color;
}
)";

// One active uniform as Introspect found it. The type decides which glUniform call ApplyProperties
// makes; unit stays -1 for anything that is not a 2D sampler.
struct UniformInfo {
    GLint location = -1;
    GLenum type = 0;
    int unit = -1;  // samplers
};

// A linked program with its lookup tables. When a shader does not compile, its entry borrows the
// id of fallback_ with ownsId false, so several entries can share one GL program while each keeps
// its own tables and viewSerial.
struct Program {
    GLuint id = 0;
    bool ownsId = true;
    std::vector<int16_t> slotByProperty;  // property id -> index in uniforms, -1 none
    std::vector<UniformInfo> uniforms;
    std::vector<int> samplerSlots;
    uint64_t viewSerial = 0;  // the view whose shared uniforms it holds
    GLint uModel = -1, uView = -1, uProjection = -1, uCameraPosition = -1, uLightDirection = -1, uLightColor = -1,
          uAmbient = -1, uFogColor = -1, uFogParams = -1, uTime = -1, uScreenSize = -1;
};

// GL copy of one Mesh. The revision is the one last uploaded; UploadMesh compares it through
// UploadIfChanged before it touches the buffers.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t revision = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t revision = 0;
};

// GL copy of one RenderTexture. A depth of 0 means it was asked for without depth bits and has no
// depth attachment.
struct GpuRenderTexture {
    GLuint fbo = 0, color = 0, depth = 0;
    uint64_t revision = 0;
};

// Returns the shader object, or 0 with the driver's message in `log`. The failed object is deleted
// here, so the caller has nothing to release.
GLuint Compile(GLenum stage, const std::string& body, const std::string& name, std::string& log) {
    const std::string source = std::string(epoxy_is_desktop_gl() ? kDesktopHeader : kEsHeader) + body;
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = Str(stage == GL_VERTEX_SHADER ? "vertex" : "fragment", " stage: ", buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Links a program; 0 with `log` filled on failure.
GLuint Link(const std::string& vs, const std::string& fs, const std::string& name, std::string& log) {
    // The stages are compiled in turn, and a failed fragment stage has to release the vertex
    // shader that already exists.
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name, log);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing it
    // before the status check covers both the success and the failure path.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log = Str("link: ", buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Fills the tables that let ApplyProperties go from a property id to a uniform by indexing instead
// of by name. It leaves the program bound, so a caller that tracks the binding has to reset
// currentProgram_, as ProgramFor does.
void Introspect(Program& prog) {
    GLint count = 0;
    glGetProgramiv(prog.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the bound program, so the sampler units can be assigned only
    // after this.
    glUseProgram(prog.id);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog.id, GLuint(i), sizeof name, &len, &size, &type, name);
        std::string n(name, size_t(len));
        // GL reports an array uniform as "name[0]". Cutting the suffix lets a property with the
        // plain name reach the array's first element.
        if (n.size() > 3 && n.ends_with("[0]")) n.resize(n.size() - 3);
        UniformInfo u;
        u.location = glGetUniformLocation(prog.id, n.c_str());
        u.type = type;
        // Samplers get texture units 0, 1, 2 and so on in the order they are reported, fixed for
        // the life of the program. Later draws therefore only bind textures and need not set the
        // sampler uniforms again.
        if (type == GL_SAMPLER_2D) {
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        // The table is indexed by the global property id and grows to the largest one this program
        // uses. If id 7 is the third uniform, slotByProperty[7] becomes 2 and new gaps before it
        // stay -1.
        const int propertyId = Shader::PropertyToID(n);
        if (size_t(propertyId) >= prog.slotByProperty.size()) prog.slotByProperty.resize(size_t(propertyId) + 1, -1);
        prog.slotByProperty[size_t(propertyId)] = int16_t(prog.uniforms.size());
        if (u.unit >= 0) prog.samplerSlots.push_back(int(prog.uniforms.size()));
        prog.uniforms.push_back(u);
    }
    // A uniform the program does not use gets location -1, which the glUniform calls ignore
    // without an error. That is why UseProgram can set the whole shared group without testing each
    // location.
    auto loc = [&](const char* n) { return glGetUniformLocation(prog.id, n); };
    prog.uModel = loc("u_Model");
    prog.uView = loc("u_View");
    prog.uProjection = loc("u_Projection");
    prog.uCameraPosition = loc("u_CameraPosition");
    prog.uLightDirection = loc("u_LightDirection");
    prog.uLightColor = loc("u_LightColor");
    prog.uAmbient = loc("u_AmbientColor");
    prog.uFogColor = loc("u_FogColor");
    prog.uFogParams = loc("u_FogParams");
    prog.uTime = loc("u_Time");
    prog.uScreenSize = loc("u_ScreenSize");
}

class GlRenderBackend final : public RenderBackend {
public:
    // Needs a current GL context, since it queries the driver and creates objects at once. A
    // built-in program that fails to link keeps id 0, and the draw paths test for that before
    // using it.
    GlRenderBackend(int screenSamples, float screenScale) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        Log::Info(Str("OpenGL ", version ? version : "?", " on ", renderer ? renderer : "?"));
        // Desktop GL 3.x filters every float format; GLES 3.0 only the 16-bit ones.
        fullFloatLinear_ = epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_OES_texture_float_linear");
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
        // The driver's limit has to be read first: a request for 16 samples on a driver that
        // allows 8 becomes 8. The scale is held between a quarter and full size.
        screenSamples_ = std::clamp(screenSamples, 0, int(maxSamples_));
        screenScale_ = std::clamp(screenScale, 0.25f, 1.0f);
        std::string log;
        fallback_.id = Link(Shader::FallbackVertexSource(), Shader::FallbackFragmentSource(), "fallback", log);
        if (!fallback_.id)
            Log::Error(Str("The built-in fallback shader does not compile: ", log));
        else
            Introspect(fallback_);
        blit_.id = Link(kBlitVertex, kBlitFragment, "blit", log);
        if (blit_.id) Introspect(blit_);
        overlay_.id = Link(kOverlayVertex, kOverlayFragment, "overlay", log);
        if (overlay_.id)
            Introspect(overlay_);
        else
            Log::Error(Str("The built-in overlay shader does not compile: ", log));

        // One white texel stands in for a missing texture. Multiplying by it leaves a colour
        // unchanged, so plain-colour quads can go through the same textured shader.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        // Streaming buffers for particles and the overlay: position(3) uv(2) colour(4).
        for (GLuint* pair : {streamVao_, overlayVao_}) {
            glGenVertexArrays(1, &pair[0]);
            glGenBuffers(1, &pair[1]);
            glBindVertexArray(pair[0]);
            glBindBuffer(GL_ARRAY_BUFFER, pair[1]);
            // Nine floats make 36 bytes per vertex: position at byte 0, uv at byte 12, colour at
            // byte 20.
            const GLsizei stride = sizeof(float) * 9;
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 5));
            // Location 1 has no array in these layouts, so a shader that reads a normal gets this
            // constant, pointing up.
            glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
        }
        glBindVertexArray(0);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
        // Full-target quad for blits, in clip space.
        blitQuad_.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        // Each uv follows its corner, with (0, 0) at the bottom left, so a blit keeps the image
        // upright. The corners run clockwise to match the front-face setting above.
        blitQuad_.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        blitQuad_.indices = {0, 1, 2, 0, 2, 3};
        blitQuad_.RecalculateBounds();
    }

    // The GL context must still be current here, because everything below is released through it.
    ~GlRenderBackend() override {
        // Objects whose owners are already gone are freed first and leave the maps, so the loops
        // below see each remaining object once.
        FlushDeletions();
        for (auto& [id, m] : meshes_) DeleteMesh(m);
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
        for (auto& [id, r] : renderTextures_) DeleteRenderTexture(r);
        // Entries that borrowed the fallback's id are skipped; that program is deleted once, with
        // the built-in ones below.
        for (auto& [id, p] : programs_)
            if (p.ownsId && p.id) glDeleteProgram(p.id);
        for (Program* p : {&fallback_, &blit_, &overlay_})
            if (p->id) glDeleteProgram(p->id);
        glDeleteTextures(1, &white_);
        for (GLsync& f : frameFences_)
            if (f) glDeleteSync(f);
        DeleteScreenBuffer();
        DeleteScaledBuffer();
        for (GLuint* pair : {streamVao_, overlayVao_}) {
            glDeleteVertexArrays(1, &pair[0]);
            glDeleteBuffers(1, &pair[1]);
        }
    }

    bool HasGpu() const override { return true; }

    // Starts a frame: waits for the GPU, frees dead objects, fixes this frame's sizes and clears
    // the screen image. BeginView, Draw2D and EndFrame rely on the sizes and on scenePresented_
    // being reset here. At a scale of 0.75, a 540 x 960 window gets a 405 x 720 scene.
    void BeginFrame(int w, int h, Color clear) override {
        // Comes before any new work, so the CPU cannot run further ahead of the GPU than the fence
        // slots allow.
        WaitForFrameInFlight();
        FlushDeletions();
        screenW_ = std::max(1, w);
        screenH_ = std::max(1, h);
        sceneW_ = screenScale_ < 1.0f ? std::max(1, int(std::lround(float(screenW_) * screenScale_))) : screenW_;
        sceneH_ = screenScale_ < 1.0f ? std::max(1, int(std::lround(float(screenH_) * screenScale_))) : screenH_;
        scenePresented_ = false;
        // This call can fall back to full scale and change sceneW_ and sceneH_, so the viewport is
        // set after it.
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
        glViewport(0, 0, sceneW_, sceneH_);
        // glClear obeys the depth mask and the scissor box. Left over from the last overlay or
        // material, they would keep depth, or part of the image, from being cleared.
        SetDepthWrite(true);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Binds the view's target, sets its viewport and clears what its flags ask for. The target is
    // copied because the rectangle may have to be scaled.
    void BeginView(const ViewTarget& target) override {
        ViewTarget t = target;
        if (t.texture) {
            BindRenderTarget(*t.texture);
        } else {
            // ScreenFramebuffer goes first because it may change the scene size that the next test
            // compares.
            glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
            if (sceneW_ != screenW_ || sceneH_ != screenH_) {
                // The screen's 3D image is drawn smaller: the same share of it.
                const float sx = float(sceneW_) / float(screenW_), sy = float(sceneH_) / float(screenH_);
                // In a 540 wide window drawn at half scale, a view with x 270 and width 270
                // becomes x 135 and width 135. Position and size are rounded separately.
                t.x = int(std::lround(float(t.x) * sx));
                t.y = int(std::lround(float(t.y) * sy));
                t.width = int(std::lround(float(t.width) * sx));
                t.height = int(std::lround(float(t.height) * sy));
            }
        }
        glViewport(t.x, t.y, std::max(1, t.width), std::max(1, t.height));
        GLbitfield mask = 0;
        // Skybox clears just like SolidColor, Depth keeps the colours already drawn, and Nothing
        // leaves the mask at 0 so that no clear happens.
        if (t.clear == CameraClearFlags::SolidColor || t.clear == CameraClearFlags::Skybox)
            mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        else if (t.clear == CameraClearFlags::Depth)
            mask = GL_DEPTH_BUFFER_BIT;
        if (mask) {
            // The viewport does not limit glClear. Without this scissor a camera with a small rect
            // would wipe the images of the other cameras on the same target.
            glEnable(GL_SCISSOR_TEST);
            glScissor(t.x, t.y, std::max(1, t.width), std::max(1, t.height));
            SetDepthWrite(true);
            glClearColor(t.clearColor.r, t.clearColor.g, t.clearColor.b, t.clearColor.a);
            glClear(mask);
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // Draws the items in the order given and skips those whose mesh is invalid, whose submesh is
    // empty or whose program is missing. It needs the framebuffer and viewport that BeginView set.
    void DrawItems(const std::vector<DrawItem>& items, const ViewConstants& view) override {
        // A new serial makes every program's shared uniforms count as stale, so each program used
        // below uploads this view's values once, on its first item.
        ++viewSerial_;
        for (const DrawItem& item : items) {
            GpuMesh* gm = UploadMesh(*item.mesh);
            if (!gm) continue;
            const SubMesh sm = item.mesh->GetSubMesh(item.subMesh);
            if (sm.indexCount == 0) continue;
            Program& prog = ProgramFor(*item.shader);
            if (!prog.id) continue;
            UseProgram(prog, view);
            glUniformMatrix4fv(prog.uModel, 1, GL_FALSE, &item.model[0][0]);
            ApplyState(*item.material);
            // White goes into the samplers before any property is applied, so a texture bound for
            // an earlier item cannot show up in a material that sets none.
            BindDefaultTextures(prog);
            // Later writes win: a value in the renderer's block replaces the material's, and the
            // slot's block replaces both.
            ApplyProperties(prog, item.material->properties);
            if (item.rendererBlock) ApplyProperties(prog, item.rendererBlock->properties);
            if (item.slotBlock) ApplyProperties(prog, item.slotBlock->properties);
            glBindVertexArray(gm->vao);
            // With a buffer bound, the last argument is a byte offset: an indexStart of 6 gives 24
            // bytes, as indices are 32-bit.
            glDrawElements(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(sm.indexStart) * sizeof(uint32_t)));
        }
        glBindVertexArray(0);
    }

    // Draws all the quads with one material in a single call. The vertices are a plain triangle
    // list without indices, so a quad takes six of them.
    void DrawParticles(const std::vector<ParticleVertex>& quads, const Material& material,
                       const ViewConstants& view) override {
        if (quads.empty()) return;
        ++viewSerial_;
        Program& prog = ProgramFor(*material.GetShader());
        if (!prog.id) return;
        UseProgram(prog, view);
        // The vertices go in without a transform of their own, so the model matrix is the
        // identity.
        const mat4 identity(1.0f);
        glUniformMatrix4fv(prog.uModel, 1, GL_FALSE, &identity[0][0]);
        ApplyState(material);
        BindDefaultTextures(prog);
        ApplyProperties(prog, material.properties);
        glBindVertexArray(streamVao_[0]);
        glBindBuffer(GL_ARRAY_BUFFER, streamVao_[1]);
        // A fresh glBufferData lets the driver hand out new storage instead of waiting for the GPU
        // to finish with the vertices of an earlier draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(ParticleVertex)), quads.data(), GL_STREAM_DRAW);
        glVertexAttrib4f(3, 1, 1, 1, 1);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads.size()));
        glBindVertexArray(0);
    }

    // Draws the frame's quads over the 3D image, in list order and without depth. All vertices are
    // uploaded at once; the runs below then pick ranges out of that buffer.
    void Draw2D(const Draw2DList& list, int w, int h) override {
        const auto& quads = list.Quads();
        if (quads.empty()) return;
        // The shipped "UI" shader, or the built-in copy when its files are missing or broken.
        if (!uiShader_) uiShader_ = Shader::Find("UI");
        Program* ui = &overlay_;
        if (!uiShader_->IsFallback()) {
            // ProgramFor compiles on first use and sets compileFailed, so the flag means something
            // only after this call. A failed shader carries the fallback program, which is not
            // used here: `ui` stays on the built-in overlay.
            Program& p = ProgramFor(*uiShader_);
            if (!uiShader_->compileFailed) ui = &p;
        }
        if (!ui->id) return;
        // At full scale the overlay joins the (multisampled) screen image; a smaller 3D image is
        // stretched over the window first and the overlay drawn on it at the window's own size.
        if (screenScale_ < 1.0f) {
            // Once the scene is presented, this frame's EndFrame will not present it again. Below
            // full scale, 3D drawing therefore has to come before the overlay or it does not reach
            // the window.
            PresentScene();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
        }
        glViewport(0, 0, std::max(1, w), std::max(1, h));
        glUseProgram(ui->id);
        // The program was bound directly, so the cache is updated by hand; otherwise UseProgram
        // could skip a bind that it needs.
        currentProgram_ = ui->id;
        // u_ScreenSize is written below without UseProgram. The new serial makes sure that the
        // shared uniforms are uploaded again when this program is next used for a view.
        ++viewSerial_;
        glUniform2f(ui->uScreenSize, float(std::max(1, w)), float(std::max(1, h)));
        SetBlend(BlendMode::Alpha);
        SetDepthTest(false);
        SetDepthWrite(false);
        SetCull(CullMode::Off);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao_[0]);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVao_[1]);
        overlayVerts_.clear();
        for (const Quad2D& q : quads) {
            // The overlay shaders get the mask flag in the position's z, so masked and ordinary
            // quads can sit in one buffer and one draw.
            const float mask = q.alphaMask ? 1.0f : 0.0f;
            // Two triangles per quad, top-left, top-right, bottom-right and top-left,
            // bottom-right, bottom-left. Every quad thus fills exactly six vertices, which the
            // batch offsets count on.
            static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order)
                overlayVerts_.insert(overlayVerts_.end(), {q.corners[k].x, q.corners[k].y, mask, q.uv[k].x, q.uv[k].y,
                                                           q.color.r, q.color.g, q.color.b, q.color.a});
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVerts_.size() * sizeof(float)), overlayVerts_.data(),
                     GL_STREAM_DRAW);
        // One draw per run of quads that share a texture and a clip rectangle.
        size_t begin = 0;
        // Only neighbours are merged, since joining quads further apart would change what covers
        // what. Quads 2 to 4 in one run draw 18 vertices starting at vertex 12.
        while (begin < quads.size()) {
            size_t end = begin + 1;
            while (end < quads.size() && SameBatch(quads[begin], quads[end])) ++end;
            const Quad2D& q = quads[begin];
            if (q.clip.z > 0 && q.clip.w > 0) {
                glEnable(GL_SCISSOR_TEST);
                // GL measures the scissor from the bottom. With h = 960, a clip at y 20 and 50
                // high ends at 70 from the top, so its lower edge is 960 - 70 = 890.
                glScissor(int(q.clip.x), h - int(q.clip.y + q.clip.w), int(q.clip.z), int(q.clip.w));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // TextureFor may bind other textures while it uploads, and it returns the white
            // texture without binding it, so the result is bound explicitly.
            glBindTexture(GL_TEXTURE_2D, TextureFor(q.texture));
            glDrawArrays(GL_TRIANGLES, GLint(begin * 6), GLsizei((end - begin) * 6));
            begin = end;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    // Fills the whole of `dest` with `source`, through the material's shader or the plain copy.
    // Without a material blending is off and the old contents are replaced; with one, its blend
    // mode decides.
    void Blit(const TextureRef& source, const RenderTexture& dest, const Material* material) override {
        BindRenderTarget(dest);
        glViewport(0, 0, dest.Width(), dest.Height());
        SetDepthTest(false);
        SetDepthWrite(false);
        SetCull(CullMode::Off);
        SetBlend(material ? material->blend : BlendMode::Opaque);
        Program& prog = material ? ProgramFor(*material->GetShader()) : blit_;
        if (!prog.id) return;
        ViewConstants view;
        // The view is default-constructed, as a blit has no camera. The new serial forces it in
        // place of a real camera's values, and the next view's own serial replaces it again.
        ++viewSerial_;
        UseProgram(prog, view);
        const mat4 identity(1.0f);
        glUniformMatrix4fv(prog.uModel, 1, GL_FALSE, &identity[0][0]);
        BindDefaultTextures(prog);
        if (material) ApplyProperties(prog, material->properties);
        ShaderProperties src;
        // Applied after the material's properties so that the source wins over a main texture the
        // material already holds.
        src.SetTexture(Material::MainTexId(), source);
        ApplyProperties(prog, src);
        GpuMesh* gm = UploadMesh(blitQuad_);
        glBindVertexArray(gm->vao);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }

    // Clears the full target, colour and depth, whatever the last material left in the depth mask.
    void ClearTarget(const RenderTexture& target, Color c) override {
        BindRenderTarget(target);
        glViewport(0, 0, target.Width(), target.Height());
        SetDepthWrite(true);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Reads the window's own framebuffer, which holds a finished image only after EndFrame has
    // resolved or stretched the scene into it. The result has its top row first and is fully
    // opaque.
    bool ReadScreen(Texture& out, int w, int h) override {
        DrainErrors();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        out.Resize(w, h);
        // Rows are read tightly packed, which is what FlipRows and the pixel array assume about
        // the row length.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
        FlipRows(out.Pixels().data(), size_t(w) * 4, h);
        // The window's alpha may hold blending leftovers or not exist at all, so each fourth byte
        // is set to 255.
        for (size_t i = 3; i < out.Pixels().size(); i += 4) out.Pixels()[i] = 255;
        out.MarkChanged();
        return glGetError() == GL_NO_ERROR;
    }

    // Reads a target back as bytes, floats or both, top row first. It fails for a texture that has
    // no GL copy yet, as nothing has been drawn into or sampled from it.
    bool ReadRenderTexture(const RenderTexture& rt, Texture* out8, std::vector<float>* outF) override {
        auto it = renderTextures_.find(rt.Id());
        if (it == renderTextures_.end()) return false;
        DrainErrors();
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const int w = rt.Width(), h = rt.Height();
        if (out8) {
            out8->Resize(w, h);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out8->Pixels().data());
            FlipRows(out8->Pixels().data(), size_t(w) * 4, h);
            out8->MarkChanged();
        }
        if (outF) {
            outF->resize(size_t(w) * size_t(h) * 4);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, outF->data());
            // FlipRows counts bytes, so a float row is width times 4 channels times 4 bytes: 64
            // for a width of 4.
            FlipRows(reinterpret_cast<uint8_t*>(outF->data()), size_t(w) * 4 * sizeof(float), h);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
        return glGetError() == GL_NO_ERROR;
    }

    // Brings the finished image into the window's framebuffer, places this frame's fence and
    // checks for errors. It has to run before the buffers are swapped or ReadScreen is called.
    void EndFrame() override {
        GLenum frameError = GL_NO_ERROR;
        if (screenScale_ < 1.0f) {
            PresentScene();
        } else if (screenFbo_) {
            // Resolve the multisampled frame into the window's framebuffer (the one swapped and read back).
            if (!resolveChecked_) frameError = glGetError();
            // Source and destination rectangles are equal because a multisampled image cannot be
            // scaled while it is resolved. The frame's earlier error was fetched just above, so
            // the check below sees the resolve's own.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Blits are cut by the scissor box too, so a leftover clip would leave part of the
            // window untouched.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // A driver that still refuses the resolve (formats it will not convert) gets the plain framebuffer.
            if (!resolveChecked_) {
                // Tested once for each quality setting. After a refusal the buffer is gone and
                // screenSamples_ is 0, so the following frames draw straight into the window.
                resolveChecked_ = true;
                if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
                    Log::Warning(Str("The window refuses the multisampled frame (OpenGL error 0x", std::hex, e,
                                     "); drawing without multisampling"));
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                    DeleteScreenBuffer();
                    screenSamples_ = 0;
                }
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The slot now holds the fence of this frame. With two slots, frame 2 starts by waiting
        // for frame 0, frame 3 for frame 1.
        GLsync& fence = frameFences_[frameSlot_];
        if (fence) glDeleteSync(fence);
        fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        frameSlot_ = (frameSlot_ + 1) % kFramesInFlight;
        // One check a frame; the first few are logged so a misuse shows without flooding the log.
        if (frameError == GL_NO_ERROR) frameError = glGetError();
        if (const GLenum e = frameError; e != GL_NO_ERROR && errorReports_ < 5) {
            ++errorReports_;
            Log::Warning(Str("OpenGL error 0x", std::hex, e, " during a frame"));
            DrainErrors();
        }
    }

    // Reports what is in use, not what was asked for: 0 until the multisampled buffer exists, and
    // 0 again after a driver has refused it.
    int ScreenSamples() const override { return screenFbo_ ? screenSamples_ : 0; }
    float ScreenScale() const override { return screenScale_; }

    // Changes take hold with the next BeginFrame, which works out the scene size; the buffers are
    // then made again on demand.
    void SetScreenQuality(int samples, float scale) override {
        // Clamping before the comparison means that asking again for more than the driver allows
        // does not rebuild the buffers each time.
        samples = std::clamp(samples, 0, int(maxSamples_));
        scale = std::clamp(scale, 0.25f, 1.0f);
        if (samples == screenSamples_ && scale == screenScale_) return;
        DeleteScreenBuffer();
        DeleteScaledBuffer();
        screenSamples_ = samples;
        screenScale_ = scale;
        // The new combination may meet a different driver answer, so the next resolve is tested
        // again.
        resolveChecked_ = false;
    }

protected:
    // Only the id is noted here and no GL call is made. The objects are freed by the next
    // FlushDeletions, which BeginFrame, UploadMesh and the destructor run.
    void OnMeshDestroyed(uint64_t id) override { deadMeshes_.push_back(id); }
    void OnTextureDestroyed(uint64_t id) override { deadTextures_.push_back(id); }
    void OnRenderTextureDestroyed(uint64_t id) override { deadRenderTextures_.push_back(id); }

private:
    // Earlier errors (already harmless) must not fail a read-back.
    static void DrainErrors() {
        // The limit of 16 keeps this from looping forever on a context that reports an error every
        // time.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    }

    // Turns GL's bottom-first rows into top-first ones in place, through one spare row. With 5
    // rows it swaps 0 with 4 and 1 with 3; the middle one stays.
    static void FlipRows(uint8_t* data, size_t rowBytes, int rows) {
        std::vector<uint8_t> tmp(rowBytes);
        for (int y = 0; y < rows / 2; ++y) {
            uint8_t* a = data + size_t(y) * rowBytes;
            uint8_t* b = data + size_t(rows - 1 - y) * rowBytes;
            std::memcpy(tmp.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, tmp.data(), rowBytes);
        }
    }

    // The mask flag and the colour are not compared because they travel with each vertex and do
    // not break a batch.
    static bool SameBatch(const Quad2D& a, const Quad2D& b) {
        return a.texture.texture == b.texture.texture && a.texture.renderTexture == b.texture.renderTexture &&
               a.clip == b.clip;
    }

    // An id can be listed without having a GL copy, when the object was never drawn; such ids are
    // just dropped. Erasing ends the life of any reference to that entry.
    void FlushDeletions() {
        for (uint64_t id : deadMeshes_)
            if (auto it = meshes_.find(id); it != meshes_.end()) {
                DeleteMesh(it->second);
                meshes_.erase(it);
            }
        for (uint64_t id : deadTextures_)
            if (auto it = textures_.find(id); it != textures_.end()) {
                glDeleteTextures(1, &it->second.id);
                textures_.erase(it);
            }
        for (uint64_t id : deadRenderTextures_)
            if (auto it = renderTextures_.find(id); it != renderTextures_.end()) {
                DeleteRenderTexture(it->second);
                renderTextures_.erase(it);
            }
        deadMeshes_.clear();
        deadTextures_.clear();
        deadRenderTextures_.clear();
    }

    static void DeleteMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    static void DeleteRenderTexture(GpuRenderTexture& r) {
        glDeleteFramebuffers(1, &r.fbo);
        glDeleteTextures(1, &r.color);
        if (r.depth) glDeleteRenderbuffers(1, &r.depth);
    }

    // Returns the GL copy of the mesh, created on first use and filled again when the mesh reports
    // a change. Null means that the mesh data failed its validation and the draw should be
    // skipped. The pointer holds until the entry is erased.
    GpuMesh* UploadMesh(const Mesh& mesh) {
        FlushDeletions();  // a mesh id is never reused, but a destroyed one must not be drawn
        GpuMesh& gm = meshes_[mesh.Id()];
        if (!gm.vao) {
            glGenVertexArrays(1, &gm.vao);
            glGenBuffers(1, &gm.vbo);
            glGenBuffers(1, &gm.ibo);
            // The vertex array has to be bound before the index buffer, because it records that
            // binding along with the attribute layout.
            glBindVertexArray(gm.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
            // Twelve floats make 48 bytes per vertex. The loop adds up the attribute sizes, which
            // puts position at byte 0, normal at 12, uv at 24 and colour at 32.
            const GLsizei stride = sizeof(float) * 12;
            const GLint sizes[4] = {3, 3, 2, 4};
            size_t offset = 0;
            for (GLuint a = 0; a < 4; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
                offset += size_t(sizes[a]) * sizeof(float);
            }
            glBindVertexArray(0);
        }
        if (mesh.UploadIfChanged(gm.revision)) {
            if (!mesh.Validate()) {
                meshes_.erase(mesh.Id());
                return nullptr;
            }
            const size_t n = mesh.vertices.size();
            scratch_.resize(n * 12);
            for (size_t i = 0; i < n; ++i) {
                float* v = &scratch_[i * 12];
                const vec3 p = mesh.vertices[i];
                // Missing streams get neutral values: an upward normal, uv zero and white. Every
                // mesh can thus share one layout and one set of shaders.
                const vec3 nn = mesh.normals.empty() ? kUp : mesh.normals[i];
                const vec2 t = mesh.uv.empty() ? vec2(0.0f) : mesh.uv[i];
                const Color c = mesh.colors.empty() ? Color(1.0f) : mesh.colors[i];
                const float vals[12] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a};
                std::memcpy(v, vals, sizeof vals);
            }
            const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            // Binding the vertex array brings its index buffer back, but the array buffer is not
            // part of that state and is bound again on the next line.
            glBindVertexArray(gm.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), usage);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                         mesh.indices.data(), usage);
            glBindVertexArray(0);
        }
        return &gm;
    }

    // Gives the GL texture for a reference, bringing its copy up to date first. It works on the
    // active texture unit, so callers select the unit before the call. A render texture takes
    // precedence over a CPU texture, and an empty or zero-sized one gives white.
    GLuint TextureFor(const TextureRef& ref) {
        if (ref.renderTexture) {
            const RenderTexture& rt = *ref.renderTexture;
            GpuRenderTexture& g = EnsureRenderTexture(rt);
            glBindTexture(GL_TEXTURE_2D, g.color);
            // Set on every use, so a changed filter or wrap mode on a render texture works without
            // a new revision.
            SetSampler(FilterFor(rt), rt.wrap);
            return g.color;
        }
        if (!ref.texture || ref.texture->Width() <= 0 || ref.texture->Height() <= 0) return white_;
        Texture& tex = *ref.texture;
        GpuTexture& g = textures_[tex.Id()];
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Pixels are uploaded when the revision differs from the one last sent. For a CPU texture
        // the filter, wrap mode and channel mapping are set in the same step.
        if (g.revision != tex.Revision()) {
            g.revision = tex.Revision();
            const bool alpha = tex.Format() == TextureFormat::Alpha8;
            const size_t row = size_t(tex.Width()) * size_t(tex.BytesPerPixel());
            // The image is copied with its rows reversed: in a texture 4 rows high, row 0 of the
            // copy is row 3 of the source. The Texture's own pixels are not changed.
            flipScratch_.resize(tex.Pixels().size());
            for (int y = 0; y < tex.Height(); ++y)
                std::memcpy(&flipScratch_[size_t(y) * row], &tex.Pixels()[size_t(tex.Height() - 1 - y) * row], row);
            // A one-byte-per-pixel row need not be a multiple of 4 long, which is GL's default
            // alignment; a width of 5 would be read with 3 bytes of padding.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex.Width(), tex.Height(), 0,
                         alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, flipScratch_.data());
            // An alpha-only texture samples as white with its byte as alpha, like the RGBA it
            // replaces (one parameter per channel: GLES 3.0 has no four-channel form).
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
            SetSampler(tex.filter, tex.wrap);
            tex.gpuHandle = g.id;
            tex.gpuRevision = g.revision;
        }
        return g.id;
    }

    // The filter a render texture is sampled with: its own, except that 32-bit float textures are
    // sampled nearest where the driver cannot filter them (GLES 3.0 without
    // OES_texture_float_linear; a texture that asks for more would read as incomplete, black).
    TextureFilter FilterFor(const RenderTexture& rt) {
        // The driver's limit concerns linear filtering of full floats, so nearest, 8-bit and
        // half-float targets keep their own setting.
        if (rt.filter == TextureFilter::Nearest || !rt.IsFullFloat() || fullFloatLinear_) return rt.filter;
        if (!warnedFloatFilter_) {
            warnedFloatFilter_ = true;
            Log::Warning(Str("Render texture '", rt.name,
                             "': this driver cannot filter 32-bit float textures; sampling "
                             "them nearest (use a half-float format for linear filtering)"));
        }
        return TextureFilter::Nearest;
    }

    // Acts on the texture bound to the active unit. The minifying filter must be set because no
    // mipmaps are made, and GL's default would treat the texture as incomplete.
    static void SetSampler(TextureFilter f, TextureWrap w) {
        const GLint filter = f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = w == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    // The framebuffer that stands for the screen's 3D image: the window's own; with multisampling
    // one of ours at the image's size (made again when the size changes), resolved in EndFrame; at
    // a smaller scale without multisampling, the scaled buffer itself.
    GLuint ScreenFramebuffer() {
        // Without multisampling there is no buffer of ours at full scale, and 0 names the window's
        // framebuffer.
        if (screenSamples_ <= 0) return screenScale_ < 1.0f ? ScaledFramebuffer() : 0;
        // Reused while the scene size is unchanged, which lets this be called several times a
        // frame at little cost.
        if (screenFbo_ && screenFboW_ == sceneW_ && screenFboH_ == sceneH_) return screenFbo_;
        DeleteScreenBuffer();
        // The colour format of what it resolves into: GLES resolves only into the same one. That is
        // the window's (with or without alpha) at full scale, else the scaled buffer's RGBA8.
        GLint windowAlpha = 8;
        if (screenScale_ >= 1.0f) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK,
                                                  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &windowAlpha);
            // Asking also removes the error from GL's queue, so this harmless one does not appear
            // in the frame's error check.
            if (glGetError() != GL_NO_ERROR) windowAlpha = 8;  // a surface without a back buffer to ask
        }
        glGenRenderbuffers(2, screenRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, screenRb_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, screenSamples_, windowAlpha > 0 ? GL_RGBA8 : GL_RGB8,
                                         sceneW_, sceneH_);
        glBindRenderbuffer(GL_RENDERBUFFER, screenRb_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, screenSamples_, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
        glGenFramebuffers(1, &screenFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenRb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenRb_[1]);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning(Str(screenSamples_, "x multisampling is not available (status 0x", std::hex, status,
                             "); drawing without it"));
            // Setting the count to 0 stops further attempts in later frames; SetScreenQuality can
            // ask for multisampling again.
            DeleteScreenBuffer();
            screenSamples_ = 0;
            return screenScale_ < 1.0f ? ScaledFramebuffer() : 0;
        }
        screenFboW_ = sceneW_;
        screenFboH_ = sceneH_;
        return screenFbo_;
    }

    // The 3D image below full scale, single-sampled: drawn into directly, or the multisampled
    // image resolved into it; PresentScene stretches it over the window.
    GLuint ScaledFramebuffer() {
        if (scaledFbo_ && scaledW_ == sceneW_ && scaledH_ == sceneH_) return scaledFbo_;
        DeleteScaledBuffer();
        glGenTextures(1, &scaledColor_);
        glBindTexture(GL_TEXTURE_2D, scaledColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneW_, sceneH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering without mipmaps, with the storage at the scene's size. The contents
        // start undefined, so a clear or a full resolve has to come before the image is shown.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &scaledDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
        glGenFramebuffers(1, &scaledFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning(Str("A render scale of ", screenScale_, " is not available (status 0x", std::hex, status,
                             "); drawing at full scale"));
            DeleteScaledBuffer();
            // Falling back also resets the scene size, so that viewports set after this call cover
            // the whole window and not just a corner of it.
            screenScale_ = 1.0f;
            sceneW_ = screenW_;
            sceneH_ = screenH_;
            return 0;
        }
        scaledW_ = sceneW_;
        scaledH_ = sceneH_;
        return scaledFbo_;
    }

    // Below full scale: resolves the multisampled image into the scaled buffer (same size, as
    // resolving requires) and stretches that over the window, once a frame.
    void PresentScene() {
        // Both Draw2D and EndFrame call this. A second stretch would paint the 3D image over the
        // overlay that was drawn in between.
        if (scenePresented_) return;
        scenePresented_ = true;
        const GLuint scaled = ScaledFramebuffer();
        if (!scaled) return;
        glDisable(GL_SCISSOR_TEST);
        // Resolving and scaling take two blits, as a multisampled source needs equal rectangles.
        // Without multisampling the scene was drawn into the scaled buffer directly and the first
        // blit falls away.
        if (screenFbo_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled);
            glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Stretches, say, 270 x 480 to 540 x 960; linear filtering smooths the enlarged pixels.
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // At most kFramesInFlight frames are queued ahead of the GPU, as a window's swap chain keeps
    // them: without it a driver that never blocks (the offscreen software one) takes frames as
    // fast as they come and later stalls for seconds on the backlog, and the frame times the
    // automatic quality reads would say nothing of the drawing.
    void WaitForFrameInFlight() {
        // This slot was last filled kFramesInFlight frames ago, as EndFrame has already moved on.
        // It is empty during the first frames, when there is nothing to wait for.
        GLsync& fence = frameFences_[frameSlot_];
        if (!fence) return;
        for (int i = 0; i < 100; ++i)  // a lost fence must not hang the game: ten seconds at most
            if (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 100000000) != GL_TIMEOUT_EXPIRED) break;
        glDeleteSync(fence);
        fence = nullptr;
    }

    // Also clears up after a half-made buffer, since each id is tested. The ids go back to 0 so
    // that ScaledFramebuffer builds new ones.
    void DeleteScaledBuffer() {
        if (scaledFbo_) glDeleteFramebuffers(1, &scaledFbo_);
        if (scaledColor_) glDeleteTextures(1, &scaledColor_);
        if (scaledDepth_) glDeleteRenderbuffers(1, &scaledDepth_);
        scaledFbo_ = scaledColor_ = scaledDepth_ = 0;
        scaledW_ = scaledH_ = 0;
    }

    // Both renderbuffers are made in one call, so testing the first covers the pair.
    void DeleteScreenBuffer() {
        if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
        if (screenRb_[0]) glDeleteRenderbuffers(2, screenRb_);
        screenFbo_ = 0;
        screenRb_[0] = screenRb_[1] = 0;
    }

    // Gives the GL copy of a render texture, made on first use and rebuilt when its revision
    // changes. Rebuilding discards the old contents. The caller's framebuffer and scissor switch
    // are put back, but the texture binding of the active unit is not.
    GpuRenderTexture& EnsureRenderTexture(const RenderTexture& rt) {
        GpuRenderTexture& g = renderTextures_[rt.Id()];
        if (g.fbo && g.revision == rt.Revision()) return g;
        if (g.fbo) DeleteRenderTexture(g);
        // Resetting the record drops the deleted ids, above all the depth id, which stays 0 if the
        // new version has no depth.
        g = GpuRenderTexture{};
        // Made on first use, possibly while another target is being drawn: restore it after.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        g.revision = rt.Revision();
        glGenTextures(1, &g.color);
        glBindTexture(GL_TEXTURE_2D, g.color);
        switch (rt.Format()) {
            case RenderTextureFormat::RGBA8:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
                break;
            case RenderTextureFormat::RGBAFloat:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, rt.Width(), rt.Height(), 0, GL_RGBA, GL_FLOAT, nullptr);
                break;
            case RenderTextureFormat::RFloat:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, rt.Width(), rt.Height(), 0, GL_RED, GL_FLOAT, nullptr);
                break;
            case RenderTextureFormat::RGBAHalf:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, rt.Width(), rt.Height(), 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
                break;
            case RenderTextureFormat::RHalf:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, rt.Width(), rt.Height(), 0, GL_RED, GL_HALF_FLOAT, nullptr);
                break;
        }
        SetSampler(FilterFor(rt), rt.wrap);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
        if (rt.DepthBits() > 0) {
            glGenRenderbuffers(1, &g.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
            // Up to 16 bits gives a 16-bit buffer; any larger request gives 24 bits.
            glRenderbufferStorage(GL_RENDERBUFFER, rt.DepthBits() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                  rt.Width(), rt.Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            Log::Error(Str("Render texture '", rt.name, "' (", rt.Width(), "x", rt.Height(),
                           ") is not usable: status 0x", std::hex, status));
        // A fresh target starts at its clear colour, as on the null renderer.
        SetDepthWrite(true);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(rt.clearColor.r, rt.clearColor.g, rt.clearColor.b, rt.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | (g.depth ? GL_DEPTH_BUFFER_BIT : 0));
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return g;
    }

    void BindRenderTarget(const RenderTexture& rt) {
        GpuRenderTexture& g = EnsureRenderTexture(rt);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    }

    // Compiles a shader the first time it is drawn with and keeps the result under its id,
    // failures included, so a broken shader is compiled and logged once. The reference stays valid
    // while other shaders are added, as unordered_map does not move its elements.
    Program& ProgramFor(const Shader& shader) {
        auto it = programs_.find(shader.Id());
        if (it != programs_.end()) return it->second;
        Program& p = programs_[shader.Id()];
        std::string log;
        if (!shader.IsFallback()) p.id = Link(shader.VertexSource(), shader.FragmentSource(), shader.Name(), log);
        if (!p.id) {
            if (!shader.IsFallback())
                Log::Error(Str("Shader '", shader.Name(), "' does not compile; drawing with the fallback. ", log));
            shader.compileFailed = !shader.IsFallback();
            // The entry borrows the fallback's program and gives up ownership, so the destructor
            // does not delete it through this entry. If the fallback failed too, the id stays 0
            // and callers skip the draw.
            p.id = fallback_.id;
            p.ownsId = false;
        }
        // Done for a borrowed program as well, because the lookup tables belong to the entry and
        // not to the GL program.
        if (p.id) Introspect(p);
        currentProgram_ = 0;  // Introspect bound the new program
        return p;
    }

    // Binds the program and, once per view, its shared uniforms.
    void UseProgram(Program& p, const ViewConstants& v) {
        if (currentProgram_ != p.id) {
            glUseProgram(p.id);
            currentProgram_ = p.id;
        }
        // Equal serials mean that this entry already holds the view's values. Callers raise
        // viewSerial_ before each new view, or programs would keep the camera and light of the
        // last one.
        if (p.viewSerial == viewSerial_) return;
        p.viewSerial = viewSerial_;
        glUniformMatrix4fv(p.uView, 1, GL_FALSE, &v.view[0][0]);
        glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, &v.projection[0][0]);
        glUniform3fv(p.uCameraPosition, 1, &v.cameraPosition[0]);
        glUniform3fv(p.uLightDirection, 1, &v.lightDirection[0]);
        glUniform4fv(p.uLightColor, 1, &v.lightColor[0]);
        glUniform4fv(p.uAmbient, 1, &v.ambient[0]);
        glUniform4fv(p.uFogColor, 1, &v.fogColor[0]);
        glUniform4fv(p.uFogParams, 1, &v.fogParams[0]);
        glUniform1f(p.uTime, v.time);
        // This is the window's size even when the scene is drawn smaller or into a texture.
        glUniform2f(p.uScreenSize, float(screenW_), float(screenH_));
    }

    // Covers the sampler units of this program only, and leaves unit 0 active as the rest of the
    // code expects.
    void BindDefaultTextures(const Program& p) {
        for (int slot : p.samplerSlots) {
            glActiveTexture(GLenum(GL_TEXTURE0 + p.uniforms[size_t(slot)].unit));
            glBindTexture(GL_TEXTURE_2D, white_);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // Sends each property to the uniform with the same id and passes over those the program does
    // not have. The uniform's declared type decides the call, so a vec2 uniform takes x and y of
    // the stored four-part value.
    void ApplyProperties(const Program& p, const ShaderProperties& props) {
        for (const ShaderPropertyValue& v : props.Values()) {
            if (v.id < 0 || size_t(v.id) >= p.slotByProperty.size()) continue;
            const int slot = p.slotByProperty[size_t(v.id)];
            if (slot < 0) continue;
            const UniformInfo& u = p.uniforms[size_t(slot)];
            switch (u.type) {
                case GL_FLOAT:
                    glUniform1f(u.location, v.value.x);
                    break;
                case GL_FLOAT_VEC2:
                    glUniform2f(u.location, v.value.x, v.value.y);
                    break;
                case GL_FLOAT_VEC3:
                    glUniform3f(u.location, v.value.x, v.value.y, v.value.z);
                    break;
                case GL_FLOAT_VEC4:
                    glUniform4fv(u.location, 1, &v.value[0]);
                    break;
                case GL_INT:
                case GL_BOOL:
                    // The stored value is a float and is cut towards zero: 2.9 arrives as 2, and
                    // 0.5 on a bool as false.
                    glUniform1i(u.location, int(v.value.x));
                    break;
                case GL_FLOAT_MAT4:
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, &v.matrix[0][0]);
                    break;
                case GL_SAMPLER_2D:
                    if (v.type == ShaderPropertyType::Texture) {
                        // The unit is selected before TextureFor runs, so any binding it makes for
                        // an upload lands on the unit that is about to be replaced anyway.
                        glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
                        glBindTexture(GL_TEXTURE_2D, TextureFor(v.texture));
                        glActiveTexture(GL_TEXTURE0);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    void ApplyState(const Material& m) {
        SetBlend(m.blend);
        SetDepthTest(m.depthTest);
        SetDepthWrite(m.depthWrite);
        SetCull(m.cull);
    }

    // This setter and the three below skip GL calls that would change nothing. That works as long
    // as blending, depth and culling are changed through them alone; a direct GL call would leave
    // the cache wrong.
    void SetBlend(BlendMode b) {
        if (blendKnown_ && blend_ == b) return;
        blendKnown_ = true;
        blend_ = b;
        if (b == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that the target keeps its coverage: source alpha 0.5 over
        // an opaque pixel gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75. The
        // remaining mode adds the colour scaled by its alpha.
        if (b == BlendMode::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    void SetDepthTest(bool on) {
        if (depthTestKnown_ && depthTest_ == on) return;
        depthTestKnown_ = true;
        depthTest_ = on;
        if (on) {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so geometry drawn a second time at the same depth is still
            // visible.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    // glClear obeys this mask as well, which is why the clearing functions turn it on first.
    void SetDepthWrite(bool on) {
        if (depthWriteKnown_ && depthWrite_ == on) return;
        depthWriteKnown_ = true;
        depthWrite_ = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void SetCull(CullMode c) {
        if (cullKnown_ && cull_ == c) return;
        cullKnown_ = true;
        cull_ = c;
        if (c == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // The face named here is the one thrown away, so CullMode::Back keeps the clockwise
            // front faces.
            glCullFace(c == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }

    Program fallback_, blit_, overlay_;
    // The maps are keyed by the engine objects' ids and not by pointers, so a deletion can still
    // be matched after its object is gone.
    std::unordered_map<uint64_t, Program> programs_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuRenderTexture> renderTextures_;
    std::vector<uint64_t> deadMeshes_, deadTextures_, deadRenderTextures_;
    // The scratch vectors are kept between calls so that repeated uploads reuse their memory.
    std::vector<float> scratch_;
    std::vector<float> overlayVerts_;
    std::vector<uint8_t> flipScratch_;
    Mesh blitQuad_;
    std::shared_ptr<Shader> uiShader_;
    GLuint white_ = 0;
    GLuint streamVao_[2] = {0, 0};
    GLuint overlayVao_[2] = {0, 0};
    // The program last bound as far as UseProgram knows; 0 makes it bind again.
    GLuint currentProgram_ = 0;
    // Starts at 1 while a new Program holds 0, so a program never counts as up to date before its
    // first upload.
    uint64_t viewSerial_ = 1;
    int errorReports_ = 0;
    bool fullFloatLinear_ = true;
    bool warnedFloatFilter_ = false;
    int screenW_ = 1, screenH_ = 1;
    int sceneW_ = 1, sceneH_ = 1;  // the screen's 3D image: the window's size times screenScale_
    GLint maxSamples_ = 0;
    int screenSamples_ = 0;  // samples per pixel of the screen; 0 = the window's framebuffer directly
    float screenScale_ = 1.0f;
    GLuint scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
    int scaledW_ = 0, scaledH_ = 0;
    bool scenePresented_ = false;
    static constexpr int kFramesInFlight = 2;
    GLsync frameFences_[kFramesInFlight] = {};
    int frameSlot_ = 0;
    GLuint screenFbo_ = 0;
    GLuint screenRb_[2] = {0, 0};  // colour, depth
    int screenFboW_ = 0, screenFboH_ = 0;
    bool resolveChecked_ = false;
    BlendMode blend_ = BlendMode::Opaque;
    bool depthTest_ = false, depthWrite_ = false;
    CullMode cull_ = CullMode::Off;
    // False until the first call of each setter, which therefore always reaches GL, whatever state
    // the context started in.
    bool blendKnown_ = false, depthTestKnown_ = false, depthWriteKnown_ = false, cullKnown_ = false;
};

}  // namespace

// The context must be current before this call and stay alive until the returned backend is
// destroyed.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(int screenSamples, float screenScale) {
    return std::make_unique<GlRenderBackend>(screenSamples, screenScale);
}

}  // namespace hideout
