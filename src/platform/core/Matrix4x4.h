#pragma once
// 4x4 float matrix, column-major (element (row, col) at m[col * 4 + row]) so it uploads to GL
// as is. Points are column vectors: M * p. The engine's world is left-handed with y up; view
// space is x right, y up, z forward, which maps onto GL clip space without a flip.
#include "platform/core/Math.h"

namespace Engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        Matrix4x4 r;
        for (float& v : r.m) v = 0;
        return r;
    }

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Vector4 GetColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Length of each basis column: the scale of a TRS matrix.
    Vector3 GetScale() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4&) const = default;

    // Full transform of a point with the perspective divide (for projection matrices).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    // General inverse; a singular matrix gives zero().
    Matrix4x4 inverse() const;
    float determinant() const;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation * rotation * scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);
    // Object-to-world matrix of something at `from` whose forward (+z) points at `to`.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());
    // World-to-view matrix of an eye at `eye` looking at `target` (view z forward).
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());
    // Perspective projection from view space (z forward) to GL clip space; depth -1 at near,
    // +1 at far. Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Orthographic projection of the view-space box to GL clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace Engine
