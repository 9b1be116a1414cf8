#pragma once
// Fits the map camera to the floor for any screen proportions. The camera looks down at a fixed
// pitch; its distance is chosen so the floor's whole width (plus a small margin) shows on the
// lowest screen row that sees floor, the narrowest in perspective, so no row cuts the floor at
// the sides. The followed point is held where the view stays on the floor: across, centred;
// along, so the back edge comes no lower than the top band (under the HUD's top bar) and the
// bottom row reaches a sliver before the front edge. When the view is deeper than the floor (a
// portrait screen shows more depth than the width it fits), the camera stands still with the back
// edge at the top band and the extra depth falls in front of the mart, on its forecourt.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Engine {
class Camera;
class VirtualCamera;
}  // namespace Engine

struct CameraFit {
    Engine::Vector3 followOffset;             // from the followed point to the camera
    Engine::Vector3 confineMin, confineMax;   // where the followed point is held
    float bottomHalfWidth = 0, topHalfWidth;  // half the width the bottom and top rows see
    float nearDepth = 0, farDepth = 0;        // ground the bottom and top rows see, from the point
};

struct CameraFraming {
    // Steep and narrow: perspective widens the upper rows, and the less it does, the less of the
    // outside shows at the upper corners once the bottom row spans the floor.
    float pitchDegrees = 76.0f;  // the view's tilt below the horizon
    float fieldOfView = 26.0f;   // vertical, degrees
    float sideMargin = 0.35f;    // metres shown beyond each side edge on the bottom row
    float sliver = 0.6f;         // metres the view may reach past the front edge
    float topBand = 0.08f;       // screen height over the back edge, where the HUD's top bar is
    float minDistance = 12.0f;   // never closer than this, however small the floor

    // The camera for a floor [floorMin, floorMax] (x, z) seen on a screen of aspect width/height.
    CameraFit Fit(Engine::Vector2 floorMin, Engine::Vector2 floorMax, float aspect) const;
};

// On the camera rig: refits its virtual cameras whenever the screen's size changes.
class FloorFraming : public Engine::Behaviour {
public:
    CameraFraming framing;
    Engine::Vector2 floorMin, floorMax;
    std::vector<Engine::Ref<Engine::VirtualCamera>> cameras;
    // The drawing camera: the brain moves it but leaves its lens alone, so it gets the same one.
    Engine::Ref<Engine::Camera> drawing;

    void Apply();
    void LateUpdate() override;

private:
    uint32_t fittedVersion = 0;
};
