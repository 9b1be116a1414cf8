#pragma once
// Turns the loaded scenes into a frame's world part: the main camera's view, the first light,
// every active mesh renderer and its blob shadow. No GL here; the front end hands the frame to
// the renderer. With no camera the frame keeps its previous camera.
#include "platform/render/RenderFrame.h"

namespace Engine {

class SceneRenderer {
public:
    // Clears `frame` and fills its camera, lighting, meshes and shadows for a screen of
    // screenWidth x screenHeight pixels. Allocates nothing once the frame's lists have grown.
    static void BuildFrame(Render::RenderFrame& frame, float screenWidth, float screenHeight);
};

}  // namespace Engine
