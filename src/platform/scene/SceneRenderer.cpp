/*
 * Fills a frame in one pass from three shared registries: the enabled cameras, lights and mesh
 * renderers.
 */
#include "platform/scene/SceneRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/MeshRenderer.h"

namespace Engine {

void SceneRenderer::BuildFrame(Render::RenderFrame& frame, float screenWidth, float screenHeight) {
    frame.Clear();
    if (Camera* cam = Camera::main()) {
        frame.camera = cam->RenderCamera(screenWidth, screenHeight);
        frame.clearColor = cam->backgroundColor;
    } else {
        // With no camera just the pixel size is set here; the clear colour is left alone too.
        frame.camera.pixelWidth = screenWidth;
        frame.camera.pixelHeight = screenHeight;
    }
    if (DirectionalLight* light = DirectionalLight::main()) {
        frame.light.direction = light->direction();
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
        frame.light.shadowStrength = light->shadowStrength;
        frame.ambientColor = light->ambientColor;
        frame.groundColor = light->groundColor;
    }
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        if (!r->visible || r->gameObject()->layer() != MeshRenderer::kWorldLayer) continue;
        const Transform* t = r->transform();
        Vector3 position = t->position();
        Matrix4x4 world = Matrix4x4::TRS(position, t->rotation(), t->lossyScale());
        Matrix4x4 local = Matrix4x4::TRS(r->offsetPosition, r->offsetRotation, r->offsetScale);
        // The offset applies first, then the object's transform: an offset of (0, 1, 0) on an
        // unrotated object at (5, 0, 0) with scale 2 ends up at (5, 2, 0).
        frame.AddMesh(r->kind, world * local, r->color,
                      r->unlit ? Render::MeshFlagUnlit : Render::MeshFlagNone);
        // The blob takes x and z from the transform, not from the offset, and its radius ignores
        // the object's scale. An object at y = 3 still has its shadow at shadowHeight.
        if (r->castShadow)
            frame.AddShadow({position.x, r->shadowHeight, position.z}, r->shadowRadius, r->shadowOpacity);
    }
}

}  // namespace Engine
