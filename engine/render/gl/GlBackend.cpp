/*
 * Draws the engine's render passes with OpenGL ES 3.0, so a GL context must be current for every
 * call, destruction included. A frame runs BeginFrame, then Execute for each pass, then EndFrame,
 * which publishes the draw count, frees stale GPU copies and paces the CPU. Meshes, textures and
 * render targets get their GL objects lazily, the first time a draw needs them, and are found
 * again by the engine object's id. All passes share one program, one streaming buffer pair and a
 * small cache of GL state that skips redundant calls.
 */
#include "engine/render/gl/GlBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// Lighting is worked out per vertex and scales rgb only, leaving alpha for blending. With ambient
// 0.3, sun 0.7 and a normal whose dot product with uSunDirection is 0.5, colour is multiplied by
// 0.3 + 0.7 * 0.5 = 0.65. Normals facing away are held at 0, so they get ambient alone.
// uSunDirection therefore points towards the light and must have unit length.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vec4 c = aColor * uColor;
    if (uLit > 0.5) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        c.rgb *= uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
    }
    vColor = c;
    vUv = aUv;
}
)";

// Discarded fragments write neither colour nor depth, which gives cut-out edges without sorting.
// With uAlphaClip 0.5, alpha 0.49 is dropped and 0.5 kept; at 0 nothing is dropped, as alpha is
// not below zero.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaClip;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a < uAlphaClip) discard;
    fragColor = c;
}
)";

// How many frames a mesh or texture may go undrawn before EndFrame frees its GPU copy. One last
// used in frame 10 survives frame 310 and goes at the end of frame 311.
constexpr int64_t kEvictFrames = 300;

// Returns 0 on failure, with the driver's message in `log` and the shader object already deleted;
// on success `log` is left as it was and the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Records the DrawVertex layout in the bound vertex array, reading from the buffer then bound to
// GL_ARRAY_BUFFER, so both must be bound first. The attribute numbers must match the
// `layout(location = ...)` lines of the vertex shader.
void SetupVertexLayout() {
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the colour's bytes to 0..1 for the shader: 255 becomes 1.0 and 51 becomes 0.2.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));
}

}  // namespace

// Owns every GL object of the backend, plus the record of what state GL is in. Code that binds or
// toggles something directly must update or invalidate the matching cached field, or a later draw
// will skip a call it needs.
struct GlBackend::Impl {
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    // `version` and `linear` are the values at the last upload; TextureFor compares them with the
    // texture to decide whether to upload again.
    struct GpuTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        bool linear = true;
        int64_t lastUsed = 0;
        size_t bytes = 0;
    };
    struct GpuTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        int depthBytes = 0;  // per pixel
        // Watched rather than owned: once the RenderTexture is gone, EndFrame frees these GL
        // objects.
        std::weak_ptr<const RenderTexture> owner;
    };
    // Where passes without a target are drawn. While `offscreen` is false this is the context's
    // own framebuffer 0 and the names here stay 0.
    struct Surface {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool offscreen = false;
    };

    GLuint program = 0;
    GLint uViewProjection = -1, uModel = -1, uNormalMatrix = -1, uColor = -1, uLit = -1, uSunDirection = -1,
          uSunColor = -1, uAmbient = -1, uTexture = -1, uAlphaClip = -1;
    // One white pixel bound for untextured draws: multiplying by 1 leaves the vertex colour
    // unchanged, so one shader serves both cases.
    GLuint white = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    // Largest sizes allocated so far; the stream buffers grow to fit but do not shrink.
    size_t streamVboBytes = 0, streamIboBytes = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;
    Surface surface;
    int surfaceWidth = 0, surfaceHeight = 0;  // of the frame being drawn
    int64_t frame = 0;
    // The count for the last finished frame, copied from frameDrawCalls in EndFrame so readers do
    // not see a half-counted frame.
    int drawCalls = 0;
    int frameDrawCalls = 0;
    // Set after the first GL error logged by EndFrame, so a fault that repeats each frame does not
    // flood the log.
    bool reportedError = false;
    std::string renderer;
    // Set at the end of the last frame: the next frame's end waits for it, so the CPU never
    // runs more than a frame ahead of a GPU (or software rasteriser) that nothing else
    // paces, as an offscreen surface without a swap is not.
    GLsync lastFrameDone = nullptr;

    // Cached state, reset at every pass.
    int blend = -1, depthTest = -1, depthWrite = -1, cull = -1, scissor = -1;
    // A value that stands for "unknown". Zero would not do, since it is GL's real name for
    // "nothing bound".
    GLuint boundTexture = 0xffffffff, boundVao = 0xffffffff;

    // Also runs after a failed Init, when some names are still 0; GL ignores deletes of name 0.
    ~Impl() {
        if (lastFrameDone) glDeleteSync(lastFrameDone);
        for (auto& [id, m] : meshes) DeleteMesh(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.texture);
        for (auto& [id, t] : targets) DeleteTarget(t);
        DeleteSurfaceTarget();
        glDeleteVertexArrays(1, &streamVao);
        glDeleteBuffers(1, &streamVbo);
        glDeleteBuffers(1, &streamIbo);
        glDeleteTextures(1, &white);
        glDeleteProgram(program);
    }

    static void DeleteMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    static void DeleteTarget(GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    // Zeroing the names lets MakeSurface and the destructor both call this, whether or not a
    // surface exists.
    void DeleteSurfaceTarget() {
        if (surface.fbo) glDeleteFramebuffers(1, &surface.fbo);
        if (surface.color) glDeleteRenderbuffers(1, &surface.color);
        if (surface.depth) glDeleteRenderbuffers(1, &surface.depth);
        surface.fbo = surface.color = surface.depth = 0;
    }

    // Builds the program, the white texture and the stream buffers. On false, `error` says which
    // step failed, and what was already made is released when the Impl is destroyed.
    bool Init(std::string& error) {
        std::string log;
        const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, log);
        if (!vs) {
            error = "vertex shader: " + log;
            return false;
        }
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, log);
        if (!fs) {
            glDeleteShader(vs);
            error = "fragment shader: " + log;
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // An attached shader is only marked for deletion here; GL frees it along with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
            error = std::string("shader link: ") + buffer;
            return false;
        }
        // A uniform the linker dropped gives location -1, which the glUniform calls silently
        // ignore.
        uViewProjection = glGetUniformLocation(program, "uViewProjection");
        uModel = glGetUniformLocation(program, "uModel");
        uNormalMatrix = glGetUniformLocation(program, "uNormalMatrix");
        uColor = glGetUniformLocation(program, "uColor");
        uLit = glGetUniformLocation(program, "uLit");
        uSunDirection = glGetUniformLocation(program, "uSunDirection");
        uSunColor = glGetUniformLocation(program, "uSunColor");
        uAmbient = glGetUniformLocation(program, "uAmbient");
        uTexture = glGetUniformLocation(program, "uTexture");
        uAlphaClip = glGetUniformLocation(program, "uAlphaClip");

        const uint8_t whitePixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
        // GL's default minifying filter expects mipmaps. Without this setting the single-level
        // texture would be incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamIbo);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        // The index buffer binding is stored in the vertex array, so binding streamVao later
        // brings streamIbo with it. The GL_ARRAY_BUFFER binding is not, which is why Execute binds
        // streamVbo again before uploading.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        SetupVertexLayout();
        glBindVertexArray(0);

        const GLubyte* name = glGetString(GL_RENDERER);
        const GLubyte* version = glGetString(GL_VERSION);
        renderer = std::string(name ? reinterpret_cast<const char*>(name) : "?") + " / " +
                   (version ? reinterpret_cast<const char*>(version) : "?");
        const GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            error = "GL error during set-up: " + std::to_string(err);
            return false;
        }
        return true;
    }

    // Replaces the offscreen surface, losing its old picture, and leaves the new framebuffer
    // bound. Renderbuffers suffice because the surface is drawn to and read back but not sampled
    // as a texture. Returns whether GL accepts the framebuffer.
    bool MakeSurface(int width, int height) {
        DeleteSurfaceTarget();
        glGenFramebuffers(1, &surface.fbo);
        glGenRenderbuffers(1, &surface.color);
        glGenRenderbuffers(1, &surface.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, surface.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        surface.width = width;
        surface.height = height;
        surface.offscreen = true;
        return complete;
    }

    // Finds the GL side of a render texture, or makes it on first use or after a size change. It
    // can be called in the middle of a pass, when a draw samples a target that has no framebuffer
    // yet, so it must put the caller's framebuffer binding back.
    GpuTarget& Target(const RenderTexture& rt) {
        auto it = targets.find(rt.id());
        if (it != targets.end() && it->second.width == rt.width() && it->second.height == rt.height())
            return it->second;
        if (it != targets.end()) {
            DeleteTarget(it->second);
            targets.erase(it);
        }
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GpuTarget t;
        t.width = rt.width();
        t.height = rt.height();
        // Matches the storage chosen below, for memoryUse: 24 bits counts as 4 bytes a pixel, 16
        // as 2, and 0 means no depth buffer at all.
        t.depthBytes = rt.depthBits() > 16 ? 4 : (rt.depthBits() > 0 ? 2 : 0);
        // Needs a RenderTexture owned by a shared_ptr. Otherwise this pointer is empty, counts as
        // expired, and EndFrame throws the target and its pixels away every frame.
        t.owner = rt.weak_from_this();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The texture was bound without going through ApplyState, so the cached binding is dropped
        // and the next draw binds its own.
        boundTexture = 0xffffffff;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (rt.depthBits() > 0) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  rt.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width,
                                  t.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Render texture '" + rt.name() + "' could not be made into a GL framebuffer");
        }
        // A fresh target reads as transparent black, like the headless one.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Keeps the cache in step with the glDisable above.
        scissor = 0;
        depthWrite = -1;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return targets.emplace(rt.id(), t).first->second;
    }

    // Returns the GL texture for an image, uploading when it is new, its version has moved on or
    // its filter has changed. wrapRepeat is not compared, so a change to it alone waits for the
    // next upload. Writing pixels without MarkChanged leaves the old picture on the GPU.
    GLuint TextureFor(const Texture& tex) {
        GpuTexture& t = textures[tex.id()];
        t.lastUsed = frame;
        if (t.texture && t.version == tex.version() && t.linear == tex.filterLinear) return t.texture;
        if (!t.texture) glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        boundTexture = t.texture;
        // The engine's textures keep row 0 at the top; GL wants the bottom row first.
        const int w = tex.width(), h = tex.height();
        std::vector<uint8_t> flipped(tex.pixels().size());
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        // With h = 4, row 0 is copied to row 3 and row 1 to row 2.
        for (int row = 0; row < h; ++row) {
            std::copy_n(tex.pixels().begin() + static_cast<long>(static_cast<size_t>(row) * rowBytes),
                        rowBytes,
                        flipped.begin() + static_cast<long>(static_cast<size_t>(h - 1 - row) * rowBytes));
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // An image with no pixels still gets 1 x 1 storage with undefined contents, and no data
        // pointer is passed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(w, 1), std::max(h, 1), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     w > 0 && h > 0 ? flipped.data() : nullptr);
        const GLint filter = tex.filterLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = tex.wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t.version = tex.version();
        t.linear = tex.filterLinear;
        t.bytes = static_cast<size_t>(std::max(w, 1)) * static_cast<size_t>(std::max(h, 1)) * 4;
        return t.texture;
    }

    // Returns the buffers for a mesh, uploading when it is new or its version has changed. An
    // upload leaves the mesh's vertex array bound and noted in boundVao; a cache hit binds
    // nothing, so the caller must still check.
    GpuMesh& MeshFor(const Mesh& mesh) {
        GpuMesh& m = meshes[mesh.id()];
        m.lastUsed = frame;
        if (m.vao && m.version == mesh.version()) return m;
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            SetupVertexLayout();
        } else {
            // Binding the vertex array brings its index buffer back; the vertex buffer has to be
            // bound by hand for the glBufferData below.
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        }
        boundVao = m.vao;
        const size_t n = mesh.vertices.size();
        std::vector<DrawVertex> verts(n);
        for (size_t i = 0; i < n; ++i) {
            // Normals, uvs and colours may be shorter than the vertex list: missing ones become
            // straight up, (0, 0) and white.
            verts[i] =
                DrawVertex{mesh.vertices[i], i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0),
                           i < mesh.uv.size() ? mesh.uv[i] : Vector2(0),
                           PackColor(i < mesh.colors.size() ? mesh.colors[i] : Vector4(1))};
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(DrawVertex)), verts.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        m.version = mesh.version();
        return m;
    }

    // A null target means the surface, whose size is the one given to BeginFrame.
    int TargetWidth(const RenderTexture* target) const { return target ? target->width() : surfaceWidth; }
    int TargetHeight(const RenderTexture* target) const { return target ? target->height() : surfaceHeight; }

    void BindFramebufferFor(const RenderTexture* target) {
        if (target) {
            glBindFramebuffer(GL_FRAMEBUFFER, Target(*target).fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, surface.offscreen ? surface.fbo : 0);
        }
    }

    // `current` is -1 when the state is unknown; that equals neither 0 nor 1, so the first call
    // after a reset always reaches GL.
    void SetFlag(GLenum cap, int want, int& current) {
        if (current == want) return;
        current = want;
        if (want) {
            glEnable(cap);
        } else {
            glDisable(cap);
        }
    }

    // Brings GL to the state one draw needs, touching only what differs from the cache. The three
    // uniforms at the end are not cached, and they go to the program Execute has made current.
    void ApplyState(const DrawState& s, const Vector4& viewport) {
        const int blendMode = s.blend == BlendMode::Opaque ? 0 : (s.blend == BlendMode::Alpha ? 1 : 2);
        if (blendMode != blend) {
            blend = blendMode;
            if (blendMode == 0) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                if (blendMode == 1) {
                    // Alpha has its own factors so that a target's coverage builds up correctly:
                    // drawing alpha 0.5 over alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the
                    // colour factors it would drop to 0.5.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                } else {
                    // Adds light to the colour and leaves the target's alpha as it was.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                }
            }
        }
        SetFlag(GL_DEPTH_TEST, s.depthTest ? 1 : 0, depthTest);
        if ((s.depthWrite ? 1 : 0) != depthWrite) {
            depthWrite = s.depthWrite ? 1 : 0;
            glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        }
        SetFlag(GL_CULL_FACE, s.cullBack ? 1 : 0, cull);
        // A negative width means no clipping. Otherwise the rectangle is cut to the viewport: x
        // 10, width 100 against a viewport from x 50 to 250 leaves 50 to 110, width 60. Rectangles
        // that do not overlap give size 0, as glScissor rejects negative sizes.
        if (s.scissor.z >= 0) {
            SetFlag(GL_SCISSOR_TEST, 1, scissor);
            const float x0 = std::max(s.scissor.x, viewport.x), y0 = std::max(s.scissor.y, viewport.y);
            const float x1 = std::min(s.scissor.x + s.scissor.z, viewport.x + viewport.z);
            const float y1 = std::min(s.scissor.y + s.scissor.w, viewport.y + viewport.w);
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0),
                      static_cast<GLsizei>(std::max(0.0f, x1 - x0)),
                      static_cast<GLsizei>(std::max(0.0f, y1 - y0)));
        } else {
            SetFlag(GL_SCISSOR_TEST, 0, scissor);
        }
        // A render texture wins over an ordinary texture, and white stands in when there is
        // neither. TextureFor may already have bound its result, in which case the comparison
        // below finds nothing to do.
        GLuint tex = white;
        if (s.renderTexture) {
            tex = Target(*s.renderTexture).color;
        } else if (s.texture) {
            tex = TextureFor(*s.texture);
        }
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        glUniform4f(uColor, s.color.r, s.color.g, s.color.b, s.color.a);
        glUniform1f(uLit, s.lit ? 1.0f : 0.0f);
        glUniform1f(uAlphaClip, s.alphaClip);
    }

    void ResetStateCache() {
        blend = depthTest = depthWrite = cull = scissor = -1;
        boundTexture = boundVao = 0xffffffff;
    }
};

// Returns null when set-up fails, with the reason in `error` if one was passed.
std::shared_ptr<GlBackend> GlBackend::Create(std::string* error) {
    auto impl = std::make_unique<Impl>();
    std::string why;
    if (!impl->Init(why)) {
        if (error) *error = why;
        return nullptr;
    }
    return std::shared_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr must see the whole type to delete it.
GlBackend::~GlBackend() = default;

// From here on, passes without a target go to this surface instead of framebuffer 0.
bool GlBackend::UseOffscreenSurface(int width, int height) { return impl_->MakeSurface(width, height); }

void GlBackend::BeginFrame(int surfaceWidth, int surfaceHeight, bool clearSurface) {
    Impl& g = *impl_;
    // The clock for eviction: TextureFor and MeshFor stamp what they use with this number.
    g.frame += 1;
    g.frameDrawCalls = 0;
    g.surfaceWidth = surfaceWidth;
    g.surfaceHeight = surfaceHeight;
    // The offscreen surface follows the requested size; a window's framebuffer is resized by its
    // owner.
    if (g.surface.offscreen && (g.surface.width != surfaceWidth || g.surface.height != surfaceHeight)) {
        g.MakeSurface(surfaceWidth, surfaceHeight);
    }
    g.BindFramebufferFor(nullptr);
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    // glClear obeys the scissor box and the depth mask, so both are opened up before clearing.
    glDisable(GL_SCISSOR_TEST);
    if (clearSurface) {
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GlBackend::Execute(const RenderPass& pass, const Lighting& lighting) {
    Impl& g = *impl_;
    // Other code may have used the context since the last pass, so nothing remembered about its
    // state can be relied on.
    g.ResetStateCache();
    g.BindFramebufferFor(pass.target.get());
    const Vector4 vp = pass.viewport;
    if (vp.z <= 0 || vp.w <= 0) return;
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
               static_cast<GLsizei>(vp.w));
    if (pass.clearColor || pass.clearDepth) {
        // Like a phone engine: a camera clears its own viewport only. A scissored clear is
        // slow on software GL, so the whole-target case goes without.
        const bool whole = vp.x <= 0 && vp.y <= 0 &&
                           vp.z >= static_cast<float>(g.TargetWidth(pass.target.get())) &&
                           vp.w >= static_cast<float>(g.TargetHeight(pass.target.get()));
        if (!whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z),
                      static_cast<GLsizei>(vp.w));
        }
        GLbitfield mask = 0;
        if (pass.clearColor) {
            glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            glDepthMask(GL_TRUE);
            glClearDepthf(1.0f);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
    }
    // A pass may exist just to clear its viewport.
    if (pass.items.empty()) return;

    glUseProgram(g.program);
    glUniformMatrix4fv(g.uViewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
    // The shader expects unit length, so any non-zero sun direction will do.
    const Vector3 sun = glm::normalize(lighting.sunDirection);
    glUniform3f(g.uSunDirection, sun.x, sun.y, sun.z);
    glUniform3f(g.uSunColor, lighting.sunColor.x, lighting.sunColor.y, lighting.sunColor.z);
    glUniform3f(g.uAmbient, lighting.ambient.x, lighting.ambient.y, lighting.ambient.z);
    glUniform1i(g.uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Lets a surface at exactly the same depth draw over an earlier one, and anything on the far
    // plane pass against the cleared 1.0.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the engine's front faces wind clockwise on screen
    glCullFace(GL_BACK);

    if (!pass.vertices.empty()) {
        // Must come before the index uploads: GL_ELEMENT_ARRAY_BUFFER refers to the bound vertex
        // array's own buffer, so with another one bound they would overwrite a mesh's indices.
        glBindVertexArray(g.streamVao);
        g.boundVao = g.streamVao;
        glBindBuffer(GL_ARRAY_BUFFER, g.streamVbo);
        const size_t vbytes = pass.vertices.size() * sizeof(DrawVertex);
        const size_t ibytes = pass.indices.size() * sizeof(uint32_t);
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(vbytes, g.streamVboBytes)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), pass.vertices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(ibytes, g.streamIboBytes)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), pass.indices.data());
        g.streamVboBytes = std::max(vbytes, g.streamVboBytes);
        g.streamIboBytes = std::max(ibytes, g.streamIboBytes);
    }

    // An all-zero matrix differs from any usable transform, so the first item uploads its
    // matrices. After that, neighbours sharing a transform skip the upload and the inverse.
    Matrix4 lastModel(0.0f);
    for (const DrawItem& item : pass.items) {
        if (item.indexCount == 0) continue;
        if (item.mesh) {
            Impl::GpuMesh& m = g.MeshFor(*item.mesh);
            if (g.boundVao != m.vao) {
                glBindVertexArray(m.vao);
                g.boundVao = m.vao;
            }
        } else if (g.boundVao != g.streamVao) {
            glBindVertexArray(g.streamVao);
            g.boundVao = g.streamVao;
        }
        if (item.model != lastModel) {
            lastModel = item.model;
            // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of
            // (2, 1, 1) turns into (0.5, 1, 1) for normals. The shader normalises the result.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(g.uModel, 1, GL_FALSE, &item.model[0][0]);
            glUniformMatrix3fv(g.uNormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        }
        g.ApplyState(item.state, vp);
        // GL takes the start as a byte offset into the bound index buffer: indexStart 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(item.indexStart) * sizeof(uint32_t)));
        g.frameDrawCalls += 1;
    }
    // Unbound so that a later index buffer binding cannot alter the last item's vertex array.
    glBindVertexArray(0);
    g.boundVao = 0;
    // Leaves clears that follow free to reach the whole framebuffer and its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GlBackend::EndFrame() {
    Impl& g = *impl_;
    g.drawCalls = g.frameDrawCalls;
    // Meshes and textures can be dropped by age because their data stays on the CPU; the next draw
    // uploads it again.
    for (auto it = g.meshes.begin(); it != g.meshes.end();) {
        if (it->second.lastUsed < g.frame - kEvictFrames) {
            Impl::DeleteMesh(it->second);
            it = g.meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = g.textures.begin(); it != g.textures.end();) {
        if (it->second.lastUsed < g.frame - kEvictFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = g.textures.erase(it);
        } else {
            ++it;
        }
    }
    // Targets go by ownership, not age: their pixels exist only on the GPU, so evicting one still
    // in use would lose its picture.
    for (auto it = g.targets.begin(); it != g.targets.end();) {
        if (it->second.owner.expired()) {
            Impl::DeleteTarget(it->second);
            it = g.targets.erase(it);
        } else {
            ++it;
        }
    }
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR && !g.reportedError) {
        g.reportedError = true;
        Log::Error("GL error in frame: " + std::to_string(err));
    }
    // Also submits the fence made at the end of the previous frame, which was created after that
    // frame's flush. The wait below passes no flush flag of its own.
    glFlush();
#ifndef __EMSCRIPTEN__  // a page is paced by its animation frames, and WebGL cannot wait
    if (g.lastFrameDone) {
        constexpr GLuint64 kOneSecond = 1000000000;
        // Gives up after a second and lets the frame go on, so a stalled GPU slows the loop
        // instead of stopping it.
        glClientWaitSync(g.lastFrameDone, 0, kOneSecond);
        glDeleteSync(g.lastFrameDone);
    }
    g.lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

// Copies pixels from a target, or from the surface when null, with y counted from the bottom and
// the bottom row first, as GL does. `rgba` is always sized and zeroed first, so a target not yet
// drawn returns false with transparent black. The framebuffer read stays bound afterwards.
bool GlBackend::ReadPixels(const RenderTexture* target, int x, int y, int width, int height,
                           std::vector<uint8_t>& rgba) {
    Impl& g = *impl_;
    rgba.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, 0);
    if (width <= 0 || height <= 0) return false;
    if (target && !g.targets.count(target->id())) return false;
    g.BindFramebufferFor(target);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// For drawing straight to the surface with other GL code, outside Execute.
void GlBackend::BindSurface() {
    Impl& g = *impl_;
    g.BindFramebufferFor(nullptr);
    glViewport(0, 0, g.surfaceWidth, g.surfaceHeight);
    // Whatever is drawn now changes GL state behind the caches.
    g.ResetStateCache();
}

// Counts textures, render targets and an offscreen surface from their nominal sizes; mesh and
// stream buffers are left out.
GpuMemoryUse GlBackend::memoryUse() const {
    const Impl& g = *impl_;
    GpuMemoryUse use;
    for (const auto& [id, t] : g.textures) {
        ++use.textures;
        use.textureBytes += t.bytes;
    }
    // Four bytes of colour plus depth for each pixel: 720 x 1280 with 4-byte depth is 921,600 * 8
    // = 7,372,800 bytes.
    const auto targetBytes = [](int w, int h, int depthBytes) {
        return static_cast<size_t>(w) * static_cast<size_t>(h) * (4 + static_cast<size_t>(depthBytes));
    };
    for (const auto& [id, t] : g.targets) {
        ++use.renderTargets;
        use.renderTargetBytes += targetBytes(t.width, t.height, t.depthBytes);
    }
    if (g.surface.offscreen) {
        ++use.renderTargets;
        use.renderTargetBytes += targetBytes(g.surface.width, g.surface.height, 3);
    }
    return use;
}

int GlBackend::drawCalls() const { return impl_->drawCalls; }
std::string GlBackend::description() const { return impl_->renderer; }

}  // namespace eng
