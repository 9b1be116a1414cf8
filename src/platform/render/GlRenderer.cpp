/*
 * Draws a complete RenderFrame with OpenGL ES 3.0 or desktop 3.3: sun depth map, opaque meshes,
 * blob shadows, translucent meshes, then the UI with its embedded model views. Initialize builds
 * the programs, buffers and textures, and Render needs it to have succeeded. Meshes, blobs and UI
 * quads are gathered into scratch vectors, uploaded to stream buffers and drawn instanced, with a
 * batch's first instance chosen by attribute offsets. Passes depend on GL state left by the ones
 * before, so their order matters. ReadPixels in turn relies on the viewport Render leaves behind.
 */
#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/MeshBatches.h"

namespace Engine::Render {

namespace {

// ---------------------------------------------------------------------------------------------
// Shaders. The version line is prepended per context (ES 3.00 or desktop 3.30).

const char* MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;  // x: unlit
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;  // world units a receiver is pushed out along its normal
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
out vec3 vShadowPos;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without shear: divide by the squared
    // column lengths before rotating.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor;
    vUnlit = iParams.x;
    // Looking the shadow map up a little out along the normal keeps lit surfaces from shading
    // themselves (acne) without the contact gap a large depth bias leaves.
    vec4 shadow = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
    vShadowPos = shadow.xyz / shadow.w * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Lights one mesh pixel with wrapped diffuse, sky and ground ambient, a highlight and a rim. The
// wrapped diffuse reaches zero at facing = -0.25, exactly where the shadow has faded out
// completely, because 0.25 * 4 = 1. Fog mixes in at most 60 percent of the fog colour, so distant
// meshes stay visible. Unlit meshes skip the lighting but still get fog.
const char* MeshFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
in vec3 vShadowPos;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0: no shadow map this frame
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end distance
out vec4 fragColor;
// One bilinear compare: a 2x2 texel filter, the hardware's own. Software rasterisers pay for
// every tap on every pixel, and the map is about a texel per pixel, so one is what we spend.
float Sunlit() {
    float lit = texture(uShadowMap, vec3(vShadowPos.xy, min(vShadowPos.z, 1.0)));
    return 1.0 - uShadowStrength * (1.0 - lit);
}
void main() {
    vec3 base = vColor.rgb;
    vec3 color;
    if (vUnlit > 0.5) {
        color = base;
    } else {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCameraPos - vWorld);
        // Slightly wrapped diffuse keeps the shaded sides from going flat and dark.
        float facing = dot(n, uToLight);
        float diffuse = max((facing + 0.25) / 1.25, 0.0);
        // The map says nothing useful about faces turned from the light (their own back faces
        // are in it); the wrapped diffuse they get fades out before its shadow would matter.
        float sun = diffuse > 0.0 ? mix(Sunlit(), 1.0, clamp(-facing * 4.0, 0.0, 1.0)) : 1.0;
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(uToLight + v);
        // Powers by squaring: pow() is costly on a software rasteriser. x^48 = x^32 * x^16.
        float s2 = max(dot(n, h), 0.0);
        s2 *= s2;
        s2 *= s2;
        s2 *= s2;
        s2 *= s2;
        float specular = s2 * s2 * s2 * 0.22 * sun;
        float r1 = 1.0 - max(dot(n, v), 0.0);
        float rim = r1 * r1 * r1 * 0.22;
        color = base * (ambient + uLightColor * diffuse * sun) + uLightColor * specular + rim * uSky;
    }
    float fog = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, fog * 0.6);
    fragColor = vec4(color, vColor.a);
}
)";

// Reads the position and the four model columns from the same locations as the mesh shader, so the
// depth pass can draw with the same vertex arrays and instance buffer.
const char* DepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Writes no colour: the shadow framebuffers have only a depth attachment, and the rasteriser fills
// that by itself.
const char* DepthFragmentShader = R"(
void main() {}
)";

// Spreads a unit quad flat in the xz plane, scaled by the blob's radius and raised 0.015 world
// units above its position. The unscaled corner goes on as vLocal, so the fragment shader sees the
// rim at length 1 for any radius.
const char* ShadowVertexShader = R"(
layout(location = 0) in vec2 aCorner;  // -1..1
layout(location = 1) in vec4 iShadow;  // position xyz, radius
layout(location = 2) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
void main() {
    vLocal = aCorner;
    vOpacity = iOpacity;
    vec3 p = iShadow.xyz + vec3(aCorner.x * iShadow.w, 0.015, aCorner.y * iShadow.w);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Works on the squared distance from the centre and discards the quad's corners outside the
// circle. Opacity falls smoothly to zero at the rim: with r2 = 0.5 about a third of it is left, as
// 0.5 to the power 1.6 is 0.33.
const char* ShadowFragmentShader = R"(
in vec2 vLocal;
in float vOpacity;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    if (r2 >= 1.0) discard;
    // Dense core, soft rim.
    float a = vOpacity * pow(1.0 - r2, 1.6);
    fragColor = vec4(uShadowColor, a);
}
)";

// Places one UI quad from its centre and half size, so rotation turns it about its middle. A shape
// with half width 10 and softness 2 is drawn with half width 13, while vHalf keeps the true 10 for
// the distance maths. In that margin the texture coordinates run past the item's part of the
// picture, which is why vUvRect is passed on for clamping. Text is not grown, since its quads
// already include the field's padding.
const char* UiVertexShader = R"(
layout(location = 0) in vec2 aCorner;  // 0..1
layout(location = 1) in vec4 iRect;    // centre, half size (pixels)
layout(location = 2) in vec4 iUv;      // u0, v0 (top), u1, v1 (bottom)
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iColor2;  // text outline colour
layout(location = 5) in vec4 iShape;   // corner radius, border, softness, rotation (radians)
layout(location = 6) in vec4 iFill;    // method, amount, origin, clockwise
layout(location = 7) in vec4 iText;    // is text, field scale, outline width, untextured
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vUvRect;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vText;
flat out vec2 vHalf;
void main() {
    // Shapes grow by their soft edge plus a pixel so the edge can fade out inside the quad.
    float grow = iText.x > 0.5 ? 0.0 : iShape.z + 1.0;
    vec2 halfSize = iRect.zw + vec2(grow);
    vec2 local = (aCorner * 2.0 - 1.0) * halfSize;
    vec2 t = local / max(iRect.zw, vec2(1e-4)) * 0.5 + 0.5;
    vUv = vec2(mix(iUv.x, iUv.z, t.x), mix(iUv.w, iUv.y, t.y));
    vUvRect = vec4(min(iUv.xy, iUv.zw), max(iUv.xy, iUv.zw));
    float c = cos(iShape.w), s = sin(iShape.w);
    vec2 p = iRect.xy + vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    vLocal = local;
    vHalf = iRect.zw;
    vColor = iColor;
    vColor2 = iColor2;
    vShape = iShape;
    vFill = iFill;
    vText = iText;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Draws text and shapes with one program so both can share a batch. For text, a field value of 160
// is (160 - 128) / 16 = 2 atlas pixels inside the edge, or one screen pixel at scale 0.5. For
// shapes, the coverage at the exact edge is one half, and a border keeps only a band of its width
// inside the edge. A radial fill of 0.25 from the top, clockwise, covers the quarter between top
// and right; a full one skips the radial cut, so no seam shows.
const char* UiFragmentShader = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vUvRect;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vText;
flat in vec2 vHalf;
uniform sampler2D uTexture;
uniform sampler2D uFont;  // glyph atlas, bound alongside so text never splits a batch
out vec4 fragColor;
const float TwoPi = 6.2831853;
void main() {
    if (vText.x > 0.5) {
        // Distance-field text: 128/255 on the edge, 16 steps per atlas pixel.
        float field = texture(uFont, vUv).r * 255.0;
        float dist = (field - 128.0) / 16.0 * vText.y;  // screen pixels, positive inside
        float fill = clamp(dist + 0.5, 0.0, 1.0) * vColor.a;
        if (vText.z <= 0.0) {
            fragColor = vec4(vColor.rgb, fill);
            return;
        }
        float outline = clamp(dist + vText.z + 0.5, 0.0, 1.0) * vColor2.a;
        float a = fill + outline * (1.0 - fill);
        vec3 rgb = (vColor.rgb * fill + vColor2.rgb * outline * (1.0 - fill)) / max(a, 1e-4);
        fragColor = vec4(rgb, a);
        return;
    }
    // Rounded rectangle as a signed distance (negative inside).
    vec2 h = vHalf;
    float r = min(vShape.x, min(h.x, h.y));
    vec2 q = abs(vLocal) - h + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float edge = max(vShape.z, 1.0);
    float a = clamp(0.5 - d / edge, 0.0, 1.0);
    if (vShape.y > 0.0) a *= clamp(0.5 + (d + vShape.y) / edge, 0.0, 1.0);

    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    vec2 t = vLocal / max(h, vec2(1e-4)) * 0.5 + 0.5;
    if (method == 1) {  // horizontal: origin left (3) or right (1)
        float u = origin == 1 ? 1.0 - t.x : t.x;
        a *= clamp((amount - u) * 2.0 * h.x + 0.5, 0.0, 1.0);
    } else if (method == 2) {  // vertical: origin bottom (0) or top (2)
        float u = origin == 2 ? 1.0 - t.y : t.y;
        a *= clamp((amount - u) * 2.0 * h.y + 0.5, 0.0, 1.0);
    } else if (method == 3 && amount < 1.0) {  // radial from bottom, right, top or left
        float start = origin == 0 ? -1.5707963 : origin == 1 ? 0.0 : origin == 2 ? 1.5707963 : 3.1415927;
        float angle = atan(vLocal.y, vLocal.x);
        float swept = vFill.w > 0.5 ? start - angle : angle - start;
        swept = mod(swept, TwoPi);
        float radius = length(vLocal);
        // Fade across a pixel at both cut edges.
        a *= clamp((amount * TwoPi - swept) * radius + 0.5, 0.0, 1.0);
        a *= amount > 0.0 ? 1.0 : 0.0;
    }
    vec4 tex = vText.w > 0.5 ? vec4(1.0) : texture(uTexture, clamp(vUv, vUvRect.xy, vUvRect.zw));
    fragColor = vec4(vColor.rgb * tex.rgb, vColor.a * tex.a * a);
}
)";

// Returns 0 after logging the compiler's message; the failed shader object is already deleted
// then, so the caller has nothing to free.
GLuint Compile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages before checking either, so errors in both reach the log in one run. Returns
// 0 on failure with nothing left behind.
GLuint Link(const char* header, const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, std::string(header) + vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, std::string(header) + fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // program is the one name to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader program does not link: {}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Per-instance records, laid out as the shaders read them.
struct MeshInstance {
    // The four columns of the matrix, read as attributes 3 to 6. With color at 7 and params at 8
    // the record is 24 floats, 96 bytes, and must stay in step with SetMeshInstanceAttributes and
    // the shaders.
    float model[16];
    float color[4];
    float params[4];
};
// Position and radius are read together as one vec4 from offset 0, so radius must directly follow
// position.
struct ShadowInstance {
    float position[3];
    float radius;
    float opacity;
};
// Seven groups of four floats, 112 bytes, in the order of attributes 1 to 7.
// SetUiInstanceAttributes steps through them by index, so a reordered field would land in the
// wrong shader input.
struct UiInstance {
    float rect[4];
    float uv[4];
    float color[4];
    float color2[4];
    float shape[4];
    float fill[4];
    float text[4];
};

// A GL buffer that keeps its storage and grows when a frame needs more.
struct StreamBuffer {
    GLuint id = 0;
    size_t capacity = 0;
    // Replaces the buffer's contents and leaves it bound to GL_ARRAY_BUFFER. Growth at least
    // doubles: from 1000 bytes, a need for 1200 gives 2000 and a need for 5000 gives 5000. The
    // capacity never shrinks, so steady frames settle on one size.
    void Upload(const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, id);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for last frame's draws.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

void SetColor(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Pixel layout of the uploaded bytes. It must agree with InternalFormatFor for the same channel
// count; anything other than 1 or 3 is treated as RGBA, so CreateTexture filters the counts
// beforehand.
GLenum FormatFor(int channels) {
    switch (channels) {
        case 1:
            return GL_RED;
        case 3:
            return GL_RGB;
        default:
            return GL_RGBA;
    }
}
GLenum InternalFormatFor(int channels) {
    switch (channels) {
        case 1:
            return GL_R8;
        case 3:
            return GL_RGB8;
        default:
            return GL_RGBA8;
    }
}

}  // namespace

// Texels along each side of the sun's shadow map. With the view fitted to what the camera sees,
// this is about a texel per screen pixel on a phone; a software renderer fills it cheaply since
// it holds only depth.
constexpr int ShadowMapSize = 1024;

// All GL names and per-frame scratch. A name of 0 means not created, which lets Shutdown reset the
// state by assigning a fresh Impl and lets a half-finished Initialize be cleaned up the same way.
struct GlRenderer::Impl {
    const FontSet* fonts = nullptr;
    GLuint meshProgram = 0, depthProgram = 0, shadowProgram = 0, uiProgram = 0;
    struct MeshGpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // Kind by kind, each kind's detail levels in turn.
    std::array<MeshGpu, size_t(PrimitiveKindCount) * MeshDetailLevels> meshes{};
    // Initialize fills the array with the inverse of this formula: kind is k / MeshDetailLevels
    // and detail is k % MeshDetailLevels.
    const MeshGpu& Mesh(PrimitiveKind kind, int detail) const {
        return meshes[size_t(kind) * MeshDetailLevels + size_t(detail)];
    }
    // Two shadow maps taking turns: a frame draws one and samples the other, drawn the frame
    // before. A software renderer would otherwise stop the frame until the map it just queued
    // is rasterised; a shadow a frame late cannot be seen. None when the context cannot sample
    // depth.
    std::array<GLuint, 2> shadowFbo{}, shadowDepth{};
    // The light matrix each map was drawn with. It is kept because a map is sampled a frame later,
    // when the current light matrix may already have moved with the camera.
    std::array<Matrix4x4, 2> shadowViewProj{};
    // Whether a map holds a usable picture; false at the start and after any frame without
    // shadows, so an old map is not sampled when shadows come back.
    std::array<bool, 2> shadowDrawn{};
    int shadowWrite = 0;
    GLuint shadowVao = 0, shadowCorners = 0;
    GLuint uiVao = 0, uiCorners = 0;
    StreamBuffer meshInstances, shadowInstances, uiInstances;
    GLuint whiteTexture = 0, fontTexture = 0;
    std::vector<GLuint> textures;  // TextureId - 1 -> GL name (0 once destroyed)

    // Uniform locations.
    GLint mViewProj = -1, mCameraPos = -1, mToLight = -1, mLightColor = -1, mSky = -1, mGround = -1,
          mFogColor = -1, mFog = -1, mLightViewProj = -1, mNormalOffset = -1, mShadowMap = -1,
          mShadowStrength = -1;
    GLint dLightViewProj = -1;
    GLint sViewProj = -1, sShadowColor = -1;
    GLint uScreen = -1, uTexture = -1, uFont = -1;

    // Per-frame scratch, kept between frames.
    MeshBatches batches;
    std::vector<MeshInstance> meshScratch;
    std::vector<ShadowInstance> shadowScratch;
    std::vector<UiInstance> uiScratch;
    std::vector<GlyphQuad> glyphs;
    // A run of consecutive quads in uiScratch drawn with one call, or a model view when `view` is
    // not negative. Texture 0 means that none of its quads needs a picture, and a clip without
    // size means no clipping.
    struct UiBatch {
        GLuint texture;
        Rect clip;
        int first, count;
        int view = -1;  // a model view drawn at this point of the UI, instead of quads
    };
    std::vector<UiBatch> uiBatches;
    // The model views' meshes follow the world's in the instance buffer, in runs of one kind.
    struct MeshRun {
        PrimitiveKind kind;
        int first, count;
    };
    std::vector<int> viewOrder;
    std::vector<MeshRun> viewRuns;
    // Half-open ranges, with one entry for each view of the frame, even an empty one, so a view's
    // index also finds its range.
    std::vector<std::pair<int, int>> viewRunRange;  // per view: its runs in viewRuns

    // Id 0, an unknown id and a destroyed texture all fall back to plain white, so a stale id
    // draws its quad in the item's colour.
    GLuint TextureFor(TextureId id) const {
        if (id == 0 || id > textures.size() || textures[id - 1] == 0) return whiteTexture;
        return textures[id - 1];
    }

    // Points attributes 3 to 8 at the batch's first instance. Neither ES 3.0 nor desktop 3.3 has a
    // base-instance draw call, so the start goes into the byte offsets: instance 10 starts at 960
    // and its color at 1024. The pointers are stored in the bound vertex array, so the mesh's own
    // must be bound before the call.
    void SetMeshInstanceAttributes(size_t firstInstance) {
        glBindBuffer(GL_ARRAY_BUFFER, meshInstances.id);
        const GLsizei stride = sizeof(MeshInstance);
        const size_t base = firstInstance * size_t(stride);
        for (int i = 0; i < 4; ++i) {
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + sizeof(float) * 4 * size_t(i)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, params)));
    }

    // The UI counterpart of SetMeshInstanceAttributes: expects uiVao bound and moves attributes 1
    // to 7 to the batch's first quad.
    void SetUiInstanceAttributes(size_t firstInstance) {
        glBindBuffer(GL_ARRAY_BUFFER, uiInstances.id);
        const GLsizei stride = sizeof(UiInstance);
        const size_t base = firstInstance * size_t(stride);
        for (int i = 0; i < 7; ++i) {
            glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + sizeof(float) * 4 * size_t(i)));
        }
    }
};

GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) {}
// Shutdown calls GL when anything was created, so the context must still be current when an
// initialised renderer is destroyed.
GlRenderer::~GlRenderer() {
    Shutdown();
}

// Needs a current GL context. It may be called again, for instance after the context was replaced,
// because it starts by releasing what exists; texture ids handed out earlier are void afterwards.
// `fonts` is kept by pointer and used by Render, so it must outlive the renderer. On failure
// everything created so far is released and false is returned.
bool GlRenderer::Initialize(const FontSet& fonts, bool gles) {
    Shutdown();
    Impl& d = *impl;
    d.fonts = &fonts;
    const char* header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    d.meshProgram = Link(header, MeshVertexShader, MeshFragmentShader);
    d.depthProgram = Link(header, DepthVertexShader, DepthFragmentShader);
    d.shadowProgram = Link(header, ShadowVertexShader, ShadowFragmentShader);
    d.uiProgram = Link(header, UiVertexShader, UiFragmentShader);
    if (!d.meshProgram || !d.depthProgram || !d.shadowProgram || !d.uiProgram) {
        Shutdown();
        return false;
    }
    // A uniform the driver has optimised away gives -1, and GL ignores writes to that location, so
    // no check is needed.
    d.mViewProj = glGetUniformLocation(d.meshProgram, "uViewProj");
    d.mCameraPos = glGetUniformLocation(d.meshProgram, "uCameraPos");
    d.mToLight = glGetUniformLocation(d.meshProgram, "uToLight");
    d.mLightColor = glGetUniformLocation(d.meshProgram, "uLightColor");
    d.mSky = glGetUniformLocation(d.meshProgram, "uSky");
    d.mGround = glGetUniformLocation(d.meshProgram, "uGround");
    d.mFogColor = glGetUniformLocation(d.meshProgram, "uFogColor");
    d.mFog = glGetUniformLocation(d.meshProgram, "uFog");
    d.mLightViewProj = glGetUniformLocation(d.meshProgram, "uLightViewProj");
    d.mNormalOffset = glGetUniformLocation(d.meshProgram, "uNormalOffset");
    d.mShadowMap = glGetUniformLocation(d.meshProgram, "uShadowMap");
    d.mShadowStrength = glGetUniformLocation(d.meshProgram, "uShadowStrength");
    d.dLightViewProj = glGetUniformLocation(d.depthProgram, "uLightViewProj");
    d.sViewProj = glGetUniformLocation(d.shadowProgram, "uViewProj");
    d.sShadowColor = glGetUniformLocation(d.shadowProgram, "uShadowColor");
    d.uScreen = glGetUniformLocation(d.uiProgram, "uScreen");
    d.uTexture = glGetUniformLocation(d.uiProgram, "uTexture");
    d.uFont = glGetUniformLocation(d.uiProgram, "uFont");

    GLuint instanceBuffers[3];
    glGenBuffers(3, instanceBuffers);
    d.meshInstances.id = instanceBuffers[0];
    d.shadowInstances.id = instanceBuffers[1];
    d.uiInstances.id = instanceBuffers[2];

    // Meshes: static vertex and index buffers, one VAO per kind with the instance attributes on.
    for (size_t k = 0; k < d.meshes.size(); ++k) {
        const MeshData& mesh = PrimitiveMesh::Get(static_cast<PrimitiveKind>(k / MeshDetailLevels),
                                                  static_cast<int>(k % MeshDetailLevels));
        Impl::MeshGpu& g = d.meshes[k];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &g.ibo);
        // The vertex array records the index buffer binding, so binding the vertex array is enough
        // for a draw. It must therefore be bound before this line.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, d.meshInstances.id);
        for (GLuint a = 3; a <= 8; ++a) {
            // Only switched on here and set to advance once per instance; drawBatch supplies the
            // pointers before each draw, since the starting instance changes from batch to batch.
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    // Blob shadows: one quad, instanced.
    const float shadowCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &d.shadowVao);
    glBindVertexArray(d.shadowVao);
    glGenBuffers(1, &d.shadowCorners);
    glBindBuffer(GL_ARRAY_BUFFER, d.shadowCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof shadowCorners, shadowCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Four corners in strip order. The corner data never changes, so this pointer is set once,
    // while the per-instance pointers are set in Render.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, d.shadowInstances.id);
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);

    // UI: one quad, instanced.
    const float uiCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &d.uiVao);
    glBindVertexArray(d.uiVao);
    glGenBuffers(1, &d.uiCorners);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof uiCorners, uiCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint a = 1; a <= 7; ++a) {
        // As with the meshes, the pointers follow per batch, from SetUiInstanceAttributes.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    // Textures: plain white for untextured quads, and the glyph atlas.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete and read as black; a filter without mipmaps has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The first call rasterises every glyph, which makes this a slow step of start-up. The pixels
    // are uploaded only here, so after the FontSet loads other fonts the renderer must be
    // initialised again for Layout's coordinates to match.
    const Image& atlas = fonts.Atlas();
    glGenTextures(1, &d.fontTexture);
    glBindTexture(GL_TEXTURE_2D, d.fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!atlas.empty()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels.data());
    } else {
        // Without loaded fonts a single zero texel keeps the font sampler valid; zero means far
        // outside any glyph.
        const uint8_t blank = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The sun's shadow maps: depth only, compared in the sampler with bilinear filtering.
    bool shadowsOk = true;
    glGenTextures(2, d.shadowDepth.data());
    glGenFramebuffers(2, d.shadowFbo.data());
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, d.shadowDepth[size_t(i)]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns the share of texels that pass the test instead of a
        // depth, and linear filtering blends four such results. The mesh shader's sampler2DShadow
        // requires this mode.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo[size_t(i)]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowDepth[size_t(i)],
                               0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour drawing and reading are turned off
        // for it; some desktop drivers otherwise report it as incomplete. The setting belongs to
        // the framebuffer and does not affect the window.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowsOk = shadowsOk && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR || !shadowsOk) {
        // The world still draws, lit but without cast shadows.
        Log::Warn("No shadow map on this context; drawing without cast shadows");
        // With the names set back to 0, Render sees that shadowFbo[0] is 0 and skips the whole
        // shadow path. Reading the error above also cleared it, so a refused depth format does not
        // fail the check below.
        glDeleteFramebuffers(2, d.shadowFbo.data());
        glDeleteTextures(2, d.shadowDepth.data());
        d.shadowFbo = {};
        d.shadowDepth = {};
    }

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("GL error {:#x} while setting up the renderer", err);
        Shutdown();
        return false;
    }
    initialized = true;
    return true;
}

// Releases every GL object and returns to the state before Initialize. Calling it twice is
// harmless, as the second call finds only zero names.
void GlRenderer::Shutdown() {
    if (!impl) return;
    Impl& d = *impl;
    // If none of these exists, no GL function is called, so a renderer that was never initialised
    // can be destroyed without a context.
    if (d.meshProgram || d.depthProgram || d.shadowProgram || d.uiProgram || d.whiteTexture) {
        if (d.meshProgram) glDeleteProgram(d.meshProgram);
        if (d.depthProgram) glDeleteProgram(d.depthProgram);
        if (d.shadowFbo[0]) glDeleteFramebuffers(2, d.shadowFbo.data());
        if (d.shadowDepth[0]) glDeleteTextures(2, d.shadowDepth.data());
        if (d.shadowProgram) glDeleteProgram(d.shadowProgram);
        if (d.uiProgram) glDeleteProgram(d.uiProgram);
        for (Impl::MeshGpu& g : d.meshes) {
            if (g.vao) glDeleteVertexArrays(1, &g.vao);
            if (g.vbo) glDeleteBuffers(1, &g.vbo);
            if (g.ibo) glDeleteBuffers(1, &g.ibo);
            g = {};
        }
        GLuint vaos[2] = {d.shadowVao, d.uiVao};
        // GL ignores the name 0 in its delete calls, so objects that a failed Initialize never
        // reached need no check.
        glDeleteVertexArrays(2, vaos);
        GLuint buffers[5] = {d.shadowCorners, d.uiCorners, d.meshInstances.id, d.shadowInstances.id,
                             d.uiInstances.id};
        glDeleteBuffers(5, buffers);
        GLuint tex[2] = {d.whiteTexture, d.fontTexture};
        glDeleteTextures(2, tex);
        for (GLuint t : d.textures)
            if (t) glDeleteTextures(1, &t);
    }
    // The font pointer is the one thing carried over the reset; texture ids start again from 1.
    const FontSet* fonts = d.fonts;
    *impl = Impl();
    impl->fonts = fonts;
    initialized = false;
}

// Returns 0, the id that stands for no texture, if the renderer is not initialised, the image is
// empty, its byte count does not match its dimensions, or it has other than 1, 3 or 4 channels.
TextureId GlRenderer::CreateTexture(const Image& image, bool smooth) {
    if (!initialized || image.empty() ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels) ||
        (image.channels != 1 && image.channels != 3 && image.channels != 4)) {
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are packed without padding, while GL assumes 4-byte alignment by default: an RGB row 5
    // pixels wide has 15 bytes and would be read as 16, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormatFor(image.channels)), image.width,
                 image.height, 0, FormatFor(image.channels), GL_UNSIGNED_BYTE, image.pixels.data());
    if (image.channels == 1) {
        // A one-channel picture reads as white with that coverage.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Ids are positions plus one. Slots of destroyed textures are not reused, so an old id cannot
    // come to mean a newer picture until Shutdown clears the list.
    impl->textures.push_back(t);
    return static_cast<TextureId>(impl->textures.size());
}

// Replaces the pixels under the same GL name, so the id stays valid and the filter and swizzle
// chosen by CreateTexture remain. The new image may have another size.
bool GlRenderer::UpdateTexture(TextureId id, const Image& image) {
    if (!initialized || id == 0 || id > impl->textures.size() || impl->textures[id - 1] == 0) return false;
    if (image.empty() ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels))
        return false;
    glBindTexture(GL_TEXTURE_2D, impl->textures[id - 1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormatFor(image.channels)), image.width,
                 image.height, 0, FormatFor(image.channels), GL_UNSIGNED_BYTE, image.pixels.data());
    return true;
}

void GlRenderer::DestroyTexture(TextureId id) {
    if (!initialized || id == 0 || id > impl->textures.size() || impl->textures[id - 1] == 0) return;
    glDeleteTextures(1, &impl->textures[id - 1]);
    // Zero marks the slot as dead, so TextureFor gives white for it, and a second destroy or an
    // update returns early.
    impl->textures[id - 1] = 0;
}

// Draws the frame into a viewport of width by height pixels. The statistics are reset even when
// the call returns early, so they describe this call and not an older frame.
void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    stats = {};
    if (!initialized || width <= 0 || height <= 0) return;
    Impl& d = *impl;

    // Works on a copy whose pixel size is the real output size, so the projection has the output's
    // aspect whatever the frame's camera says.
    Camera camera = frame.camera;
    camera.pixelWidth = static_cast<float>(width);
    camera.pixelHeight = static_cast<float>(height);
    Matrix4x4 viewProj = camera.ViewProjectionMatrix();

    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so both must be opened before it, or
    // parts of the old picture or depth would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // ---- World: cull, pick detail levels and group by kind and level (see MeshBatches).
    const bool shadows = d.shadowFbo[0] != 0 && frame.light.intensity > 0;
    // The two slots swap roles: with shadowWrite 0 this frame draws map 0 and samples map 1, and
    // the next frame draws map 1 and samples map 0.
    const size_t write = size_t(d.shadowWrite), read = write ^ 1;
    if (!shadows) d.shadowDrawn = {};
    const Matrix4x4 lightViewProj =
        shadows ? LightViewProjection(camera, frame.light.direction, ShadowMapSize) : Matrix4x4::identity();
    d.batches.Build(frame, camera, shadows ? &lightViewProj : nullptr,
                    shadows ? 4.0f * ShadowTexelSize(lightViewProj, ShadowMapSize) : 0.0f);
    const std::vector<int>& order = d.batches.order;
    d.meshScratch.resize(order.size() + frame.viewMeshes.size());
    auto fill = [](MeshInstance& out, const MeshDraw& m) {
        std::copy_n(m.model.m, 16, out.model);
        SetColor(out.color, m.color);
        out.params[0] = (m.flags & MeshFlagUnlit) ? 1.0f : 0.0f;
        out.params[1] = out.params[2] = out.params[3] = 0;
    };
    for (size_t i = 0; i < order.size(); ++i) fill(d.meshScratch[i], frame.meshes[size_t(order[i])]);
    // The model views' meshes, each view's grouped by kind, after the world's.
    int viewSlot = static_cast<int>(order.size());
    d.viewRuns.clear();
    d.viewRunRange.clear();
    for (const ModelView& v : frame.views) {
        const int runsBefore = static_cast<int>(d.viewRuns.size());
        d.viewOrder.clear();
        for (uint32_t i = 0; i < v.meshCount; ++i) {
            const size_t index = size_t(v.firstMesh) + i;
            // Entries that point past the mesh list or have an unknown kind are left out, as they
            // would index outside the arrays below.
            if (index < frame.viewMeshes.size() &&
                static_cast<int>(frame.viewMeshes[index].kind) < PrimitiveKindCount)
                d.viewOrder.push_back(static_cast<int>(index));
        }
        // Sorting puts equal kinds side by side so they can share a draw. Kinds 2, 0, 2 starting
        // at slot 10 become two runs: kind 0 at 10 with one mesh, kind 2 at 11 with two.
        std::stable_sort(d.viewOrder.begin(), d.viewOrder.end(), [&frame](int a, int b) {
            return frame.viewMeshes[size_t(a)].kind < frame.viewMeshes[size_t(b)].kind;
        });
        for (int index : d.viewOrder) {
            const MeshDraw& m = frame.viewMeshes[size_t(index)];
            fill(d.meshScratch[size_t(viewSlot)], m);
            // Comparing with runsBefore stops the first mesh of this view from extending the last
            // run of the view before, which would draw it in the wrong viewport.
            if (static_cast<int>(d.viewRuns.size()) > runsBefore && d.viewRuns.back().kind == m.kind)
                ++d.viewRuns.back().count;
            else
                d.viewRuns.push_back({m.kind, viewSlot, 1});
            ++viewSlot;
        }
        d.viewRunRange.emplace_back(runsBefore, static_cast<int>(d.viewRuns.size()));
    }
    // One upload serves all mesh passes of the frame. Casters, opaque and translucent batches and
    // the views only choose different starting instances in it, so the buffer must not be refilled
    // until the UI is done.
    d.meshInstances.Upload(d.meshScratch.data(), size_t(viewSlot) * sizeof(MeshInstance));
    // Draws one batch with whichever program is in use, so the depth pass, the world and the model
    // views share it. The counters therefore include the shadow pass: 10 instances of a 36-index
    // mesh add 120 triangles and one draw call.
    auto drawBatch = [&](const MeshBatch& b) {
        const Impl::MeshGpu& g = d.Mesh(b.kind, b.detail);
        glBindVertexArray(g.vao);
        d.SetMeshInstanceAttributes(size_t(b.first));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count * (g.indexCount / 3);
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // our meshes wind with cross(b - a, c - a) outwards, clockwise on screen
    glDisable(GL_BLEND);

    // ---- The sun's depth from its side. Back faces only, pushed a little further: the lit
    // front faces are then never compared against themselves.
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo[write]);
        glViewport(0, 0, ShadowMapSize, ShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, by an amount that grows with the surface's
        // slope, to absorb rounding in the later comparison.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(d.depthProgram);
        glUniformMatrix4fv(d.dLightViewProj, 1, GL_FALSE, lightViewProj.m);
        for (const MeshBatch& b : d.batches.casters) drawBatch(b);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Back to the window's framebuffer and size; without these two lines the world would be
        // drawn into the shadow map.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        for (const MeshBatch& b : d.batches.casters) stats.shadowCasters += b.count;
        // The matrix is stored together with the map, since next frame's lookup has to use the one
        // the map was drawn with. Only then do the roles swap.
        d.shadowViewProj[write] = lightViewProj;
        d.shadowDrawn[write] = true;
        d.shadowWrite = static_cast<int>(read);
    }

    // The depth pass culled front faces, so culling is set back before the visible pass.
    glCullFace(GL_BACK);
    glUseProgram(d.meshProgram);
    glUniformMatrix4fv(d.mViewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(d.mCameraPos, camera.position.x, camera.position.y, camera.position.z);
    // The frame gives the direction in which light travels; the shader wants the unit vector
    // towards the light.
    Vector3 toLight = (-frame.light.direction).normalized();
    glUniform3f(d.mToLight, toLight.x, toLight.y, toLight.z);
    const Color& lc = frame.light.color;
    float li = frame.light.intensity;
    glUniform3f(d.mLightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(d.mSky, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);
    glUniform3f(d.mGround, frame.groundColor.r, frame.groundColor.g, frame.groundColor.b);
    glUniform3f(d.mFogColor, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
    // Fog begins at 35 percent of the far distance and is strongest at the far plane: 70 to 200
    // units for a far plane of 200. It uses the clear colour, so meshes fade towards the
    // background.
    glUniform2f(d.mFog, camera.farClipPlane * 0.35f, camera.farClipPlane);
    // The first frame with shadows has no earlier map to read, so it draws with strength 0 and
    // cast shadows appear one frame later.
    const bool sampled = shadows && d.shadowDrawn[read];
    const Matrix4x4& shadowViewProj = sampled ? d.shadowViewProj[read] : lightViewProj;
    glUniformMatrix4fv(d.mLightViewProj, 1, GL_FALSE, shadowViewProj.m);
    glUniform1i(d.mShadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, sampled ? d.shadowDepth[read] : 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(d.mShadowStrength, sampled ? Mathf::Clamp01(frame.light.shadowStrength) : 0.0f);
    // Receivers look up a texel and a half out along their normal.
    const float texelWorld = sampled ? ShadowTexelSize(shadowViewProj, ShadowMapSize) : 0.0f;
    glUniform1f(d.mNormalOffset, texelWorld * 1.5f);
    // Opaque meshes write depth with blending off; the blobs and translucent meshes that follow
    // are tested against that depth.
    for (const MeshBatch& b : d.batches.opaque) drawBatch(b);

    // ---- Blob shadows on the floor: blended over the opaque world, depth tested, not written.
    d.shadowScratch.clear();
    for (const BlobShadow& s : frame.shadows) {
        if (s.radius <= 0 || s.opacity <= 0) continue;
        d.shadowScratch.push_back(
            {{s.position.x, s.position.y, s.position.z}, s.radius, Mathf::Clamp01(s.opacity)});
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.3 drawn over 1 gives 0.3
    // + 0.7 * 1 = 1, where the colour factors would give 0.79.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Stays off through the rest of the world pass and the UI, so blended surfaces do not hide
    // what is drawn after them. Model views switch it on for themselves.
    glDepthMask(GL_FALSE);
    if (!d.shadowScratch.empty()) {
        d.shadowInstances.Upload(d.shadowScratch.data(), d.shadowScratch.size() * sizeof(ShadowInstance));
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // A negative offset draws the blobs slightly nearer to the camera, so they do not flicker
        // against the floor they lie on.
        glPolygonOffset(-1.0f, -2.0f);
        glUseProgram(d.shadowProgram);
        glUniformMatrix4fv(d.sViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(d.sShadowColor, 0.12f, 0.1f, 0.18f);
        glBindVertexArray(d.shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.shadowInstances.id);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                              reinterpret_cast<const void*>(offsetof(ShadowInstance, opacity)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(d.shadowScratch.size()));
        ++stats.drawCalls;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // ---- Translucent meshes, farthest first.
    if (!d.batches.translucent.empty()) {
        // The blob pass may have switched programs. Uniform values stay with their program, so
        // those set for the opaque pass still apply.
        glUseProgram(d.meshProgram);
        for (const MeshBatch& b : d.batches.translucent) drawBatch(b);
    }
    // This map is the target of the next frame's depth pass, and a texture must not be bound for
    // sampling while it is drawn into.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    stats.meshes = static_cast<int>(frame.meshes.size()) - d.batches.culled;
    stats.culled = d.batches.culled;
    stats.shadows = static_cast<int>(d.shadowScratch.size());

    // ---- UI, in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    d.uiScratch.clear();
    d.uiBatches.clear();
    // Text reads the glyph atlas from its own unit and plain shapes read no texture, so both
    // join whatever batch is open (texture 0: none of its items needs one yet). Only pictures
    // from different textures, or another clip, start a new batch.
    auto addToBatch = [&](GLuint texture, const Rect& clip) {
        int index = static_cast<int>(d.uiScratch.size());
        Impl::UiBatch* last = d.uiBatches.empty() ? nullptr : &d.uiBatches.back();
        bool joins = last && last->view < 0 && last->clip == clip &&
                     (texture == 0 || last->texture == 0 || last->texture == texture);
        if (!joins) {
            d.uiBatches.push_back({texture, clip, index, 0});
            last = &d.uiBatches.back();
        }
        // A batch opened by text or plain shapes adopts the first real texture that joins it;
        // later pictures must match that one.
        if (last->texture == 0) last->texture = texture;
        ++last->count;
        return &d.uiScratch.emplace_back();
    };
    for (const UiItem& item : frame.ui) {
        if (item.kind == UiItem::Kind::View) {
            // A view takes its place in the batch list as an entry without quads, so what comes
            // before it in the UI is drawn under it and what comes after on top. The test `view <
            // 0` above keeps quads from joining such an entry.
            if (item.view < d.viewRunRange.size() && item.rect.width >= 1 && item.rect.height >= 1)
                d.uiBatches.push_back(
                    {0, item.clip, static_cast<int>(d.uiScratch.size()), 0, static_cast<int>(item.view)});
            continue;
        }
        if (item.kind == UiItem::Kind::Quad) {
            if (item.rect.width <= 0 || item.rect.height <= 0) continue;
            // An empty fill would produce no visible pixel, so it costs no quad.
            if (item.fill != FillMethod::None && item.fillAmount <= 0) continue;
            const GLuint texture = d.TextureFor(item.texture);
            // White stands for no picture here, so the item neither occupies the batch's texture
            // nor samples one: text[3] tells the shader to skip the lookup.
            const bool plain = texture == d.whiteTexture;
            UiInstance* q = addToBatch(plain ? 0 : texture, item.clip);
            Vector2 c = item.rect.center();
            q->rect[0] = c.x;
            q->rect[1] = c.y;
            q->rect[2] = item.rect.width * 0.5f;
            q->rect[3] = item.rect.height * 0.5f;
            q->uv[0] = item.uv.x;
            // uv[1] is the top and uv[3] the bottom: images are uploaded top row first, so v grows
            // downwards while the screen's y grows upwards.
            q->uv[1] = item.uv.y;
            q->uv[2] = item.uv.x + item.uv.width;
            q->uv[3] = item.uv.y + item.uv.height;
            SetColor(q->color, item.color);
            SetColor(q->color2, Color::clear());
            q->shape[0] = std::max(item.cornerRadius, 0.0f);
            q->shape[1] = std::max(item.borderWidth, 0.0f);
            q->shape[2] = std::max(item.softness, 0.0f);
            q->shape[3] = item.rotation * Mathf::Deg2Rad;
            q->fill[0] = static_cast<float>(item.fill);
            q->fill[1] = Mathf::Clamp01(item.fillAmount);
            q->fill[2] = static_cast<float>(item.fillOrigin);
            q->fill[3] = item.fillClockwise ? 1.0f : 0.0f;
            q->text[0] = q->text[1] = q->text[2] = 0;
            q->text[3] = plain ? 1.0f : 0.0f;
        } else {
            if (item.textLength == 0 || !d.fonts) continue;
            d.glyphs.clear();
            // The glyph list is scratch, emptied first because Layout appends. Each glyph becomes
            // its own quad in the item's clip.
            d.fonts->Layout(frame.TextOf(item), item.text, d.glyphs);
            float scale = FontSet::ScaleFor(item.text.size);
            // The field reaches SdfPadding atlas pixels out; a wider outline would be cut square.
            float outline = std::min(std::max(item.outlineWidth, 0.0f), (FontSet::SdfPadding - 0.5f) * scale);
            for (const GlyphQuad& g : d.glyphs) {
                UiInstance* q = addToBatch(0, item.clip);
                Vector2 c = g.screen.center();
                q->rect[0] = c.x;
                q->rect[1] = c.y;
                q->rect[2] = g.screen.width * 0.5f;
                q->rect[3] = g.screen.height * 0.5f;
                q->uv[0] = g.uv.x;
                q->uv[1] = g.uv.y;
                q->uv[2] = g.uv.x + g.uv.width;
                q->uv[3] = g.uv.y + g.uv.height;
                SetColor(q->color, item.color);
                SetColor(q->color2, item.outlineColor);
                q->shape[0] = q->shape[1] = q->shape[2] = q->shape[3] = 0;
                q->fill[0] = q->fill[1] = q->fill[2] = q->fill[3] = 0;
                q->text[0] = 1;
                q->text[1] = scale;
                q->text[2] = outline;
                q->text[3] = 0;
            }
        }
    }
    // Sets everything the quads depend on, because it runs both at the start of the UI and after
    // each model view, which changes viewport, depth, culling, blending, program and vertex array.
    // It does not touch the scissor, which each batch sets for itself.
    auto useUiState = [&] {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(d.uiProgram);
        glUniform2f(d.uScreen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(d.uTexture, 0);
        glUniform1i(d.uFont, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.fontTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(d.uiVao);
    };
    // A model view: its own viewport and camera, a depth buffer cleared inside its rectangle, the
    // frame's light without its shadows and no fog; the UI goes on over it afterwards.
    auto drawView = [&](const Impl::UiBatch& b) {
        const ModelView& v = frame.views[size_t(b.view)];
        Rect area = v.rect;
        if (b.clip.width > 0 && b.clip.height > 0) {
            const float x0 = std::max(area.x, b.clip.x), y0 = std::max(area.y, b.clip.y);
            const float x1 = std::min(area.xMax(), b.clip.xMax()), y1 = std::min(area.yMax(), b.clip.yMax());
            // Nothing of the view is visible; leaving here is fine because no GL state has been
            // changed yet.
            if (x1 <= x0 || y1 <= y0) return;
            area = {x0, y0, x1 - x0, y1 - y0};
        }
        // The scissor limits both the depth clear and the meshes to the visible part, while the
        // viewport below uses the full rectangle, so a partly clipped view is cut off instead of
        // squeezed.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(area.x)), static_cast<GLint>(std::floor(area.y)),
                  static_cast<GLsizei>(std::ceil(area.width)), static_cast<GLsizei>(std::ceil(area.height)));
        glViewport(static_cast<GLint>(std::lround(v.rect.x)), static_cast<GLint>(std::lround(v.rect.y)),
                   static_cast<GLsizei>(std::lround(v.rect.width)),
                   static_cast<GLsizei>(std::lround(v.rect.height)));
        // The depth mask must be on before the clear, since the UI state has it off and glClear
        // would then leave the world's depth in place.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(d.meshProgram);
        Camera viewCamera = v.camera;
        viewCamera.pixelWidth = std::max(v.rect.width, 1.0f);
        viewCamera.pixelHeight = std::max(v.rect.height, 1.0f);
        Matrix4x4 viewViewProj = viewCamera.ViewProjectionMatrix();
        glUniformMatrix4fv(d.mViewProj, 1, GL_FALSE, viewViewProj.m);
        glUniform3f(d.mCameraPos, viewCamera.position.x, viewCamera.position.y, viewCamera.position.z);
        const float far = viewCamera.farClipPlane;
        // Puts the start of the fog at ten times the far distance, out of reach of what the view
        // shows: for a far plane of 20 it begins at 200.
        glUniform2f(d.mFog, far * 10.0f, far * 20.0f);
        glUniform1f(d.mShadowStrength, 0.0f);
        const auto [firstRun, endRun] = d.viewRunRange[size_t(b.view)];
        for (int r = firstRun; r < endRun; ++r) {
            const Impl::MeshRun& run = d.viewRuns[size_t(r)];
            // Views always use detail level 0; the detail levels picked for the world do not cover
            // these meshes.
            drawBatch({run.kind, 0, run.first, run.count});
        }
        // The world's uniforms back, for a later view or frame.
        glUniformMatrix4fv(d.mViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(d.mCameraPos, camera.position.x, camera.position.y, camera.position.z);
        glUniform2f(d.mFog, camera.farClipPlane * 0.35f, camera.farClipPlane);
        useUiState();
    };
    if (!d.uiBatches.empty()) {
        if (!d.uiScratch.empty())
            d.uiInstances.Upload(d.uiScratch.data(), d.uiScratch.size() * sizeof(UiInstance));
        useUiState();
        for (const Impl::UiBatch& b : d.uiBatches) {
            if (b.view >= 0) {
                drawView(b);
                continue;
            }
            // Each quad batch sets or disables the scissor itself, because the batch or view
            // before it may have left another rectangle active.
            if (b.clip.width > 0 && b.clip.height > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                          static_cast<GLsizei>(std::ceil(b.clip.width)),
                          static_cast<GLsizei>(std::ceil(b.clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Batches without a picture still get a complete texture bound, as the sampler is part
            // of the program even when no quad reads it.
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : d.whiteTexture);
            d.SetUiInstanceAttributes(size_t(b.first));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, b.count);
            ++stats.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
    }
    stats.uiQuads = static_cast<int>(d.uiScratch.size());
    // Unbinding the vertex array keeps later buffer or attribute calls from changing uiVao by
    // accident.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Copies the picture as RGBA with the top row first. Its size is the current viewport, which
// Render leaves at the size it drew, so call it after Render and before anything changes the
// viewport. A GL error still pending from earlier calls also makes it return false.
bool GlRenderer::ReadPixels(Image& out) const {
    if (!initialized) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0) return false;
    // The image is reallocated only when its shape differs, so repeated captures of one size reuse
    // the memory.
    if (out.width != w || out.height != h || out.channels != 4) out = Image(w, h, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL returns the bottom row first.
    out.FlipRows();
    // Forces every alpha byte to 255, so the capture is opaque whatever alpha the drawing left in
    // the framebuffer.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

}  // namespace Engine::Render
