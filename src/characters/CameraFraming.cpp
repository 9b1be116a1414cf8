#include "characters/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Screen.h"
#include "platform/scene/Camera.h"

using Engine::Vector2;
using Engine::Vector3;

CameraFit CameraFraming::Fit(Vector2 floorMin, Vector2 floorMax, float aspect) const {
    constexpr float kDeg = Engine::Mathf::PI / 180.0f;
    const float pitch = std::clamp(pitchDegrees, 20.0f, 90.0f) * kDeg;
    const float t = std::tan(std::clamp(fieldOfView, 5.0f, 120.0f) * 0.5f * kDeg);
    if (!(aspect > 0)) aspect = 9.0f / 16.0f;
    // One metre from the point: the ground a screen row (v from -1 at the bottom to 1 at the top)
    // sees, and half its width. Everything scales with the distance.
    auto row = [&](float v, float& z, float& halfWidth) {
        const float phi = std::atan(v * t);
        const float down = std::max(pitch - phi, 2.0f * kDeg);
        const float height = std::sin(pitch);
        z = -std::cos(pitch) + height / std::tan(down);
        halfWidth = t * aspect * (height / std::sin(down)) * std::cos(phi);
    };
    float zBottom, wBottom, zTop, wTop, zBack, wBack;
    row(-1, zBottom, wBottom);
    row(1, zTop, wTop);
    // The row the floor's back edge may come down to: the band above it lies under the HUD's top
    // bar anyway.
    row(1 - 2 * std::clamp(topBand, 0.0f, 0.4f), zBack, wBack);
    const float halfFloor = (floorMax.x - floorMin.x) * 0.5f + sideMargin;
    // The bottom row spans the floor: right when the view is shallower than the floor and follows.
    const float fitBottom = halfFloor / wBottom;
    // A deeper view stands with its top row at the back edge; then only the row that sees the
    // front edge has to span the floor, and the rows below it see the forecourt. Its half width
    // is t * aspect * (ground distance * cos(pitch) + height * sin(pitch)), linear in the distance.
    const float back = floorMax.y;
    const float fitFront =
        (halfFloor / (t * aspect) - (floorMin.y - back) * std::cos(pitch)) / (zBack * std::cos(pitch) + 1.0f);
    const float distance = std::max(minDistance, std::min(fitBottom, fitFront));

    CameraFit fit;
    fit.followOffset = {0, distance * std::sin(pitch), -distance * std::cos(pitch)};
    fit.bottomHalfWidth = wBottom * distance;
    fit.topHalfWidth = wTop * distance;
    fit.nearDepth = zBottom * distance;
    fit.farDepth = zTop * distance;

    // Across: the lowest row that sees floor is wider than the floor by twice the slack, and the
    // point may move that far from the centre (none unless the distance had a floor of its own).
    const float rowHalf =
        fitBottom <= fitFront
            ? fit.bottomHalfWidth
            : t * aspect *
                  ((floorMin.y - back) * std::cos(pitch) + distance * (zBack * std::cos(pitch) + 1.0f));
    const float slack = std::max(0.0f, rowHalf - halfFloor);
    const float centre = (floorMin.x + floorMax.x) * 0.5f;
    const float xMin = centre - slack, xMax = centre + slack;
    // Along: the back edge no lower than the top band, the bottom row a sliver before the front.
    float zMax = back - zBack * distance, zMin = floorMin.y - sliver - fit.nearDepth;
    if (zMin > zMax) zMin = zMax;
    fit.confineMin = {xMin, -1000, zMin};
    fit.confineMax = {xMax, 1000, zMax};
    return fit;
}

void FloorFraming::Apply() {
    const Vector2 screen = Engine::Screen::size();
    const CameraFit fit = framing.Fit(floorMin, floorMax, screen.y > 0 ? screen.x / screen.y : 0.0f);
    for (auto& c : cameras) {
        Engine::VirtualCamera* camera = c.Get();
        if (!camera) continue;
        camera->followOffset = fit.followOffset;
        camera->fieldOfView = framing.fieldOfView;
        camera->confine = true;
        camera->confineMin = fit.confineMin;
        camera->confineMax = fit.confineMax;
    }
    if (Engine::Camera* camera = drawing.Get()) camera->fieldOfView = framing.fieldOfView;
    fittedVersion = Engine::Screen::version();
}

void FloorFraming::LateUpdate() {
    if (fittedVersion != Engine::Screen::version()) Apply();
}
