#pragma once
// Small geometry helpers shared by the navigation sources (not part of the public API).
#include <cmath>

#include "platform/core/Math.h"

namespace Engine::NavGeometry {

// Corners of a rectangle in the xz plane at the centre's height, in order around it. Yaw turns
// +z towards +x (the engine's rotation about y).
inline void RectCorners(Vector3 c, float halfX, float halfZ, float yawDegrees, Vector3 out[4]) {
    const float r = yawDegrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float lx[4] = {-halfX, halfX, halfX, -halfX};
    const float lz[4] = {-halfZ, -halfZ, halfZ, halfZ};
    for (int i = 0; i < 4; ++i) out[i] = {c.x + lx[i] * cs + lz[i] * sn, c.y, c.z - lx[i] * sn + lz[i] * cs};
}

inline void ToFloats(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromFloats(const float* f) {
    return {f[0], f[1], f[2]};
}

}  // namespace Engine::NavGeometry
