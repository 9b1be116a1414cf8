#pragma once
// Draws a RenderFrame with OpenGL ES 3.0 (or the desktop 3.3 core fallback, same shaders):
// the sun's shadow map, then lit primitive meshes, culled and instanced by kind and detail level
// (MeshBatches); soft blob shadows; then the UI on top, alpha blended in list order, batched by
// texture and clip. Buffers are kept between frames and only grow, so
// a steady scene allocates nothing per frame.
//
// Needs the window's GL context current for every call.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/FontSet.h"
#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

namespace Engine::Render {

struct RenderStats {
    int meshes = 0;  // drawn, after culling
    int culled = 0;  // outside the camera's view
    int shadowCasters = 0;
    int triangles = 0;  // sent, shadow map included
    int shadows = 0;
    int uiQuads = 0;  // glyphs included
    int drawCalls = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the meshes and the font atlas. `fonts` lays out every
    // text item and must outlive the renderer. `gles` picks the shader dialect of the context.
    bool Initialize(const FontSet& fonts, bool gles = true);
    void Shutdown();
    bool IsInitialized() const { return initialized; }

    // Draws the frame into the current framebuffer of `width` x `height` pixels. The frame's
    // camera is drawn at that size whatever its own pixel size says.
    void Render(const RenderFrame& frame, int width, int height);

    // The picture just drawn (call before swapping buffers), top row first, RGBA, opaque.
    bool ReadPixels(Image& out) const;

    // Textures for UI images (sprites, atlases, generated pictures); 1, 3 or 4 channels.
    TextureId CreateTexture(const Image& image, bool smooth = true);
    bool UpdateTexture(TextureId id, const Image& image);
    void DestroyTexture(TextureId id);

    const RenderStats& LastStats() const { return stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool initialized = false;
    RenderStats stats;
};

}  // namespace Engine::Render
