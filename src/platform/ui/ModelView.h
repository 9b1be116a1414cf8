#pragma once
// A small 3D scene shown in the UI: every renderer on `layer` under `subject` is drawn into this
// element's rectangle by a camera of its own, placed in the subject's space, so the model poses
// the same wherever the screen puts it (and shrinks with the element when a pop animation scales
// it). Renderers off the world layer are left out of the world's drawing, so the model shows only
// here. It blocks no pointer: presses go to what is under it.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

class ModelView : public Graphic {
public:
    Ref<Transform> subject;  // what is shown: the origin of the view's space
    int layer = 5;           // the layer of the renderers drawn (MeshRenderer::kModelViewLayer)
    // The camera, in the subject's space: where it stands and the point it looks at.
    Vector3 cameraPosition{0, 1.2f, 4.5f};
    Vector3 lookAt{0, 1.0f, 0};
    float fieldOfView = 30.0f;
    // Frames whatever is shown: the camera keeps its direction from lookAt but looks at the middle
    // of the model's bounds, from the distance at which they fill `fill` of the view's height (or
    // width, when that is the narrower side). For tiles showing things of any shape.
    bool fitToBounds = false;
    float fill = 0.8f;

    // Puts `object` and everything under it on `layer` (the model, and a hat put on it later).
    static void SetLayerRecursively(GameObject* object, int layer);

    ModelView() { raycastTarget = false; }
    void Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const override;
    bool HitTest(Vector2) const override { return false; }
};

}  // namespace Engine::UI
