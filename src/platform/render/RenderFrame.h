#pragma once
// One frame's draw list: what the renderer draws, in the order it draws it.
//   1. the clear colour;
//   2. the world: lit primitive meshes (opaque first, then translucent ones back to front), with
//      the shadows lit opaque meshes cast in the light;
//   3. blob shadows, soft dark discs lying on the floor under characters;
//   4. the UI, in list order, alpha blended on top: coloured or textured quads (rounded corners,
//      borders, soft edges, fills), text runs, and model views: small 3D scenes of their own
//      (a character in a shop's preview) drawn into a rectangle of the UI with their own camera,
//      over what came before them and under what comes after.
// UI coordinates are screen pixels with the origin at the bottom-left, the same space as
// Camera::WorldToScreenPoint, so world-following labels project straight into it.
//
// A frame is meant to be kept and refilled: Clear() keeps every buffer's capacity, and text is
// stored in one shared character buffer, so a steady scene allocates nothing per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine::Render {

// A texture made by the renderer (GlRenderer::CreateTexture); 0 is plain white.
using TextureId = uint32_t;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    constexpr bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static constexpr Rect Centered(Vector2 c, Vector2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
};

enum MeshFlags : uint8_t {
    MeshFlagNone = 0,
    MeshFlagUnlit = 1 << 0,  // flat colour, no lighting (markers, glowing plates)
};

struct MeshDraw {
    Matrix4x4 model;
    Color color = Color::white();  // alpha < 1 draws translucent
    PrimitiveKind kind = PrimitiveKind::Box;
    uint8_t flags = MeshFlagNone;
};

struct BlobShadow {
    Vector3 position;  // on the floor, under the character
    float radius = 0.5f;
    float opacity = 0.35f;
};

struct DirectionalLight {
    Vector3 direction = Vector3{0.35f, -1.0f, 0.55f}.normalized();  // the way the light travels
    Color color = Color::white();
    float intensity = 0.75f;
    float shadowStrength = 1.0f;  // how much of this light a cast shadow takes away, 0 to 1
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right,
// Top, Left (the angle the sweep starts from).
enum class FillOrigin : uint8_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

enum class FontStyle : uint8_t { Regular, Bold };
// clang-format off
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// clang-format on

// How a run of text is laid out: inside `box`, aligned by `anchor`; a zero-sized box is a point
// the text hangs from (MiddleCenter centres the text on it).
struct TextLayoutParams {
    Rect box;
    float size = 32.0f;  // em size in pixels
    FontStyle style = FontStyle::Bold;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool wrap = false;         // break lines at spaces to fit box.width
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

// A 3D scene drawn inside the UI: `meshCount` meshes of RenderFrame::viewMeshes from `firstMesh`,
// seen by `camera` (whose pixel size is the rectangle's), into `rect`, lit by the frame's light.
struct ModelView {
    Rect rect;
    Camera camera;
    uint32_t firstMesh = 0, meshCount = 0;
};

struct UiItem {
    enum class Kind : uint8_t { Quad, Text, View };
    Kind kind = Kind::Quad;
    Color color = Color::white();
    Rect clip;  // zero-sized: no clipping

    // Quads.
    Rect rect;
    float cornerRadius = 0;  // pixels; half the smaller side makes a circle or a pill
    float borderWidth = 0;   // > 0 draws only a ring of this width
    float softness = 0;      // blur of the edge in pixels (soft shadows, glows)
    float rotation = 0;      // degrees, counter-clockwise about the centre
    TextureId texture = 0;
    Rect uv{0, 0, 1, 1};  // part of the texture: x, y from the top-left, in 0..1
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // Text.
    TextLayoutParams text;
    Color outlineColor = Color::black();
    float outlineWidth = 0;  // pixels
    uint32_t textOffset = 0, textLength = 0;

    // Model views: the index in RenderFrame::views.
    uint32_t view = 0;
};

struct RenderFrame {
    Camera camera;
    Color clearColor = Color::Hex(0xBFE6F5);
    Color ambientColor = Color::Hex(0x9AA6B8);  // light from the sky (up-facing surfaces)
    Color groundColor = Color::Hex(0x6F6A66);   // bounce light from below (down-facing surfaces)
    DirectionalLight light;

    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    std::vector<UiItem> ui;
    std::string textBuffer;  // every text item's characters, back to back
    std::vector<ModelView> views;
    std::vector<MeshDraw> viewMeshes;  // the model views' meshes, each view's back to back

    // Empties every list, keeping the capacity; the camera and lighting stay.
    void Clear();

    MeshDraw& AddMesh(PrimitiveKind kind, const Matrix4x4& model, Color color, uint8_t flags = MeshFlagNone);
    MeshDraw& AddMesh(PrimitiveKind kind, Vector3 position, Quaternion rotation, Vector3 scale, Color color,
                      uint8_t flags = MeshFlagNone) {
        return AddMesh(kind, Matrix4x4::TRS(position, rotation, scale), color, flags);
    }
    void AddShadow(Vector3 position, float radius, float opacity = 0.35f) {
        shadows.push_back({position, radius, opacity});
    }

    UiItem& AddQuad(Rect rect, Color color, float cornerRadius = 0);
    UiItem& AddImage(Rect rect, TextureId texture, Rect uv = {0, 0, 1, 1}, Color tint = Color::white());
    UiItem& AddText(std::string_view text, const TextLayoutParams& layout, Color color);
    // Starts a model view at this point of the UI list; its meshes are the AddViewMesh calls that
    // follow, until the next BeginView.
    UiItem& BeginView(Rect rect, const Camera& viewCamera);
    MeshDraw& AddViewMesh(PrimitiveKind kind, const Matrix4x4& model, Color color,
                          uint8_t flags = MeshFlagNone);
    std::string_view TextOf(const UiItem& item) const {
        return std::string_view(textBuffer).substr(item.textOffset, item.textLength);
    }

    // Clips the UI items added from now on to `rect` (pixels); a zero-sized rect ends clipping.
    void SetClip(Rect rect) { currentClip = rect; }

private:
    Rect currentClip;
};

}  // namespace Engine::Render
