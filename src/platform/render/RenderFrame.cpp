/*
 * Fills the frame's flat lists of world meshes, UI items, text characters and model view meshes.
 * Text items and views refer to their data by offset and count rather than by pointer, so a
 * growing buffer doesn't break them. UI items made here are stamped with the clip rectangle
 * current at that moment. The references returned point into vectors, so finish with one before
 * adding to the same list again.
 */
#include "platform/render/RenderFrame.h"

namespace Engine::Render {

void RenderFrame::Clear() {
    meshes.clear();
    shadows.clear();
    ui.clear();
    textBuffer.clear();
    views.clear();
    viewMeshes.clear();
    currentClip = {};
}

MeshDraw& RenderFrame::AddMesh(PrimitiveKind kind, const Matrix4x4& model, Color color, uint8_t flags) {
    MeshDraw& d = meshes.emplace_back();
    d.model = model;
    d.color = color;
    d.kind = kind;
    d.flags = flags;
    return d;
}

UiItem& RenderFrame::AddQuad(Rect rect, Color color, float cornerRadius) {
    UiItem& q = ui.emplace_back();
    q.kind = UiItem::Kind::Quad;
    q.rect = rect;
    q.color = color;
    q.cornerRadius = cornerRadius;
    q.clip = currentClip;
    return q;
}

UiItem& RenderFrame::AddImage(Rect rect, TextureId texture, Rect uv, Color tint) {
    UiItem& q = AddQuad(rect, tint);
    q.texture = texture;
    q.uv = uv;
    return q;
}

UiItem& RenderFrame::AddText(std::string_view text, const TextLayoutParams& layout, Color color) {
    UiItem& t = ui.emplace_back();
    t.kind = UiItem::Kind::Text;
    t.text = layout;
    t.color = color;
    t.clip = currentClip;
    // Read before the append below: with 5 characters stored, a 3-character text gets offset 5 and
    // length 3.
    t.textOffset = static_cast<uint32_t>(textBuffer.size());
    t.textLength = static_cast<uint32_t>(text.size());
    textBuffer.append(text);
    return t;
}

UiItem& RenderFrame::BeginView(Rect rect, const Camera& viewCamera) {
    UiItem& v = ui.emplace_back();
    v.kind = UiItem::Kind::View;
    v.rect = rect;
    v.clip = currentClip;
    v.view = static_cast<uint32_t>(views.size());
    ModelView& view = views.emplace_back();
    view.rect = rect;
    view.camera = viewCamera;
    view.camera.pixelWidth = rect.width;
    view.camera.pixelHeight = rect.height;
    view.firstMesh = static_cast<uint32_t>(viewMeshes.size());
    return v;
}

MeshDraw& RenderFrame::AddViewMesh(PrimitiveKind kind, const Matrix4x4& model, Color color, uint8_t flags) {
    MeshDraw& d = viewMeshes.emplace_back();
    d.model = model;
    d.color = color;
    d.kind = kind;
    d.flags = flags;
    // A mesh added before the first view belongs to none, since BeginView starts its range after
    // it.
    if (!views.empty()) ++views.back().meshCount;
    return d;
}

}  // namespace Engine::Render
