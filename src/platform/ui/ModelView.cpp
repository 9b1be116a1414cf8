/*
 * Draws the renderers under a subject into a UI rectangle as a separate view with its own camera.
 * Draw opens the view with the configured camera, then adds each matching mesh with a matrix
 * relative to the subject. When fitting is on, it gathers the bounds of those meshes along the way
 * and afterwards replaces the camera's position, target and far plane in the view it opened.
 */
#include "platform/ui/ModelView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/MeshRenderer.h"

namespace Engine::UI {

namespace {

// Counts the root itself as under it, so a renderer on the subject's own object is drawn too.
bool IsUnder(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

}  // namespace

void ModelView::SetLayerRecursively(GameObject* object, int value) {
    if (!object) return;
    object->SetLayer(value);
    for (Transform* c : object->transform()->Children()) SetLayerRecursively(c->gameObject(), value);
}

void ModelView::Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const {
    const Transform* root = subject.Get();
    const Render::Rect rect = g.AxisAligned();
    // Below one pixel there is nothing to show, and the height divides the aspect ratio further
    // down.
    if (!root || !root->gameObject()->activeInHierarchy() || rect.width < 1 || rect.height < 1) return;
    Render::Camera camera;
    camera.position = cameraPosition;
    camera.LookAt(lookAt);
    camera.fieldOfView = fieldOfView;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 50.0f;
    frame.BeginView(rect, camera);
    // Placed relative to the subject: its own placement on the canvas (pixels) does not count.
    const Matrix4x4 toSubject =
        Matrix4x4::TRS(root->position(), root->rotation(), root->lossyScale()).inverse();
    // Starts inside out, so the first corner replaces both ends; if no mesh is added, high stays
    // below low and the configured camera is kept.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        if (!r->visible || r->gameObject()->layer() != layer) continue;
        const Transform* t = r->transform();
        if (!IsUnder(t, root)) continue;
        Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
        Matrix4x4 local = Matrix4x4::TRS(r->offsetPosition, r->offsetRotation, r->offsetScale);
        Color c = r->color;
        c.a *= alpha;
        // Read from right to left: the renderer's own offset, then its place in the world, then
        // back into the subject's space.
        const Matrix4x4 model = toSubject * world * local;
        frame.AddViewMesh(r->kind, model, c, r->unlit ? Render::MeshFlagUnlit : Render::MeshFlagNone);
        if (!fitToBounds) continue;
        // The unit primitive's box (a capsule stands two units tall).
        const float halfY = r->kind == Render::PrimitiveKind::Capsule ? 1.0f : 0.5f;
        // The three bits of the index pick a side on x, y and z: corner 5 is high x, low y, high
        // z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p = model.MultiplyPoint(
                {corner & 1 ? 0.5f : -0.5f, corner & 2 ? halfY : -halfY, corner & 4 ? 0.5f : -0.5f});
            low = Vector3::Min(low, p);
            high = Vector3::Max(high, p);
        }
    }
    if (!fitToBounds || high.x < low.x) return;
    const Vector3 centre = (low + high) * 0.5f;
    Vector3 from = cameraPosition - lookAt;
    // When the camera stands on its target there is no direction to keep, so it looks from
    // negative z.
    from = from.sqrMagnitude() > 1e-8f ? from.normalized() : Vector3{0, 0, -1};
    // The nearest distance from which every corner of the bounds is inside `fill` of the view.
    const Quaternion facing = Quaternion::LookRotation(-from, Vector3::up());
    const Vector3 right = facing * Vector3::right(), up = facing * Vector3::up(),
                  ahead = facing * Vector3::forward();
    // Half the view's height at distance 1, reduced by `fill`. The floor of 0.05 keeps the
    // divisions below away from zero.
    const float tanHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * std::max(fill, 0.05f);
    const float tanWidth = tanHeight * rect.width / rect.height;
    float distance = 0.1f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p =
            Vector3{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z} -
            centre;
        const float x = std::fabs(Vector3::Dot(p, right)), y = std::fabs(Vector3::Dot(p, up));
        const float z = Vector3::Dot(p, ahead);
        // A corner lies distance + z ahead of the camera, so its sideways offset x fits when x <=
        // (distance + z) * tanWidth. With x 0.5, tanWidth 0.25 and z -0.5 (towards the camera)
        // that asks for 2.5; the largest demand wins.
        distance = std::max({distance, x / tanWidth - z, y / tanHeight - z});
    }
    const float radius = (high - low).magnitude() * 0.5f;
    Render::Camera& fitted = frame.views.back().camera;
    fitted.position = centre + from * distance;
    fitted.LookAt(centre);
    // The bounds end at most one radius behind the centre, so this leaves room to spare: distance
    // 5 and radius 1 give a far plane of 10.
    fitted.farClipPlane = distance + radius * 4 + 1;
}

}  // namespace Engine::UI
