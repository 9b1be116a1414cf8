#pragma once
// The camera rig's brain: each LateUpdate it shows the live virtual camera (see VirtualCamera),
// and when the live camera changes it blends there from wherever the view is at that moment over
// defaultBlendTime seconds of game time, eased in and out, so nothing snaps, not even a change in
// the middle of a blend. The first camera it ever sees is cut to.
//
// The result is a plain pose (State()) that the brain also writes into its own transform, so the
// drawing camera on the same object follows by itself; CopyTo fills a render camera's pose and
// lens for drawing code that works on the plain struct.
#include "platform/camera/CameraPose.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace Engine {

class CameraBrain : public Behaviour {
public:
    // Authored: seconds a change of live camera takes.
    float defaultBlendTime = 2.0f;
    // Multiplies the lens (field of view and orthographic size) of every camera shown: fits the
    // authored view to the screen's proportions (AutoSizeCamera).
    float lensScale = 1.0f;

    const CameraPose& State() const { return output; }
    VirtualCamera* ActiveVirtualCamera() const { return live.Get(); }
    bool IsBlending() const { return blending; }
    // 0..1 through the running blend (1 when none runs).
    float BlendProgress() const;
    void CopyTo(Render::Camera& camera) const;

    // Moves the view on by dt seconds; LateUpdate calls it with the frame's game time.
    void ManualUpdate(float dt);
    void LateUpdate() override;

    // The brain enabled last that is still enabled, or null: the map's camera.
    static CameraBrain* Main();
    void OnEnable() override;
    void OnDisable() override;
    ~CameraBrain() override;

private:
    static VirtualCamera* PickLive();

    Ref<VirtualCamera> live;
    bool hasShown = false;
    bool blending = false;
    float blendElapsed = 0;
    CameraPose blendFrom;  // unscaled lens
    CameraPose raw;        // unscaled lens
    CameraPose output;
};

}  // namespace Engine
