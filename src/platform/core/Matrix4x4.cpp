/*
 * Builds, combines and applies affine and projection transforms. Translate, Scale and TRS place
 * objects, LookAtView takes world space to view space, and Perspective or Ortho goes on to clip
 * space. operator* chains them with the right-hand factor applied first, so a full chain reads
 * projection * view * object. MultiplyPoint divides by w and so suits projections, while
 * MultiplyPoint3x4 and MultiplyVector assume an affine matrix.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

namespace Engine {

// Measures columns 0 to 2 without their bottom element. Lengths are never negative, so mirroring
// is lost: Scale({-2, 3, 1}) reports (2, 3, 1).
Vector3 Matrix4x4::GetScale() const {
    auto len = [this](int c) {
        return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
    };
    return {len(0), len(1), len(2)};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The loops accumulate, so the start must be all zeros; a default Matrix4x4 is the identity
    // and would add 1 along the diagonal.
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            float b = o.m[c * 4 + k];
            for (int row = 0; row < 4; ++row) r.m[c * 4 + row] += m[k * 4 + row] * b;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Holds the divisor at least 1e-12 away from zero and keeps its sign, so a point with w = 0
    // does not divide by zero.
    float w = std::fabs(r.w) > 1e-12f ? r.w : (r.w < 0 ? -1e-12f : 1e-12f);
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

namespace {
// Cofactor expansion by 2x2 minors. The formula reads the array as row-major; applied to our
// column-major storage it inverts the transpose and writes it back transposed, which is the
// same inverse.
struct Minors {
    // s holds the 2x2 minors of rows 0 and 1, c those of rows 2 and 3, both indexed by column pair
    // in the order 01, 02, 03, 12, 13, 23.
    float s[6], c[6];
    explicit Minors(const float* a) {
        auto A = [a](int r, int col) { return a[r * 4 + col]; };
        s[0] = A(0, 0) * A(1, 1) - A(1, 0) * A(0, 1);
        s[1] = A(0, 0) * A(1, 2) - A(1, 0) * A(0, 2);
        s[2] = A(0, 0) * A(1, 3) - A(1, 0) * A(0, 3);
        s[3] = A(0, 1) * A(1, 2) - A(1, 1) * A(0, 2);
        s[4] = A(0, 1) * A(1, 3) - A(1, 1) * A(0, 3);
        s[5] = A(0, 2) * A(1, 3) - A(1, 2) * A(0, 3);
        c[5] = A(2, 2) * A(3, 3) - A(3, 2) * A(2, 3);
        c[4] = A(2, 1) * A(3, 3) - A(3, 1) * A(2, 3);
        c[3] = A(2, 1) * A(3, 2) - A(3, 1) * A(2, 2);
        c[2] = A(2, 0) * A(3, 3) - A(3, 0) * A(2, 3);
        c[1] = A(2, 0) * A(3, 2) - A(3, 0) * A(2, 2);
        c[0] = A(2, 0) * A(3, 1) - A(3, 0) * A(2, 1);
    }
    float Determinant() const {
        // Pairs each s[i] with c[5 - i], the minor over the other two columns. The transposed
        // reading does not matter here, since a matrix and its transpose have equal determinants.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
}  // namespace

float Matrix4x4::determinant() const {
    return Minors(m).Determinant();
}

Matrix4x4 Matrix4x4::inverse() const {
    Minors mi(m);
    const float* s = mi.s;
    const float* c = mi.c;
    float det = mi.Determinant();
    // Also keeps 1 / det finite. The limit is absolute, so a uniform scale of 1e-11, with
    // determinant 1e-33, already counts as singular.
    if (std::fabs(det) < 1e-30f) return zero();
    float inv = 1.0f / det;
    auto A = [this](int r, int col) { return m[r * 4 + col]; };
    Matrix4x4 out;
    auto B = [&out](int r, int col) -> float& { return out.m[r * 4 + col]; };
    B(0, 0) = (A(1, 1) * c[5] - A(1, 2) * c[4] + A(1, 3) * c[3]) * inv;
    B(0, 1) = (-A(0, 1) * c[5] + A(0, 2) * c[4] - A(0, 3) * c[3]) * inv;
    B(0, 2) = (A(3, 1) * s[5] - A(3, 2) * s[4] + A(3, 3) * s[3]) * inv;
    B(0, 3) = (-A(2, 1) * s[5] + A(2, 2) * s[4] - A(2, 3) * s[3]) * inv;
    B(1, 0) = (-A(1, 0) * c[5] + A(1, 2) * c[2] - A(1, 3) * c[1]) * inv;
    B(1, 1) = (A(0, 0) * c[5] - A(0, 2) * c[2] + A(0, 3) * c[1]) * inv;
    B(1, 2) = (-A(3, 0) * s[5] + A(3, 2) * s[2] - A(3, 3) * s[1]) * inv;
    B(1, 3) = (A(2, 0) * s[5] - A(2, 2) * s[2] + A(2, 3) * s[1]) * inv;
    B(2, 0) = (A(1, 0) * c[4] - A(1, 1) * c[2] + A(1, 3) * c[0]) * inv;
    B(2, 1) = (-A(0, 0) * c[4] + A(0, 1) * c[2] - A(0, 3) * c[0]) * inv;
    B(2, 2) = (A(3, 0) * s[4] - A(3, 1) * s[2] + A(3, 3) * s[0]) * inv;
    B(2, 3) = (-A(2, 0) * s[4] + A(2, 1) * s[2] - A(2, 3) * s[0]) * inv;
    B(3, 0) = (-A(1, 0) * c[3] + A(1, 1) * c[1] - A(1, 2) * c[0]) * inv;
    B(3, 1) = (A(0, 0) * c[3] - A(0, 1) * c[1] + A(0, 2) * c[0]) * inv;
    B(3, 2) = (-A(3, 0) * s[3] + A(3, 1) * s[1] - A(3, 2) * s[0]) * inv;
    B(3, 3) = (A(2, 0) * s[3] - A(2, 1) * s[1] + A(2, 2) * s[0]) * inv;
    return out;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, const Quaternion& q, Vector3 s) {
    // The formulas need a unit quaternion; any other length distorts the axes. A quarter turn
    // about y, (0, 0.7071, 0, 0.7071), gives yy = wy = 1, so m[0] = 0 and m[2] = -s.x: local x
    // ends up along -z.
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.m[0] = (1 - (yy + zz)) * s.x;
    r.m[1] = (xy + wz) * s.x;
    r.m[2] = (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = (xy - wz) * s.y;
    r.m[5] = (1 - (xx + zz)) * s.y;
    r.m[6] = (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = (xz + wy) * s.z;
    r.m[9] = (yz - wx) * s.z;
    r.m[10] = (1 - (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 f = (target - eye).normalized();
    if (f.sqrMagnitude() < 1e-12f) f = Vector3::forward();
    Vector3 r = Vector3::Cross(up, f);
    // When up is parallel to the view direction, as in looking straight down, their cross product
    // vanishes, so the forward axis stands in for up.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f);
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rows are the camera's basis; the last column moves the eye to the origin.
    Matrix4x4 v;
    v(0, 0) = r.x, v(0, 1) = r.y, v(0, 2) = r.z, v(0, 3) = -Vector3::Dot(r, eye);
    v(1, 0) = u.x, v(1, 1) = u.y, v(1, 2) = u.z, v(1, 3) = -Vector3::Dot(u, eye);
    v(2, 0) = f.x, v(2, 1) = f.y, v(2, 2) = f.z, v(2, 3) = -Vector3::Dot(f, eye);
    return v;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into w, so the later divide shrinks distant points. With near 1 and far 3, row
    // 2 is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r(3, 2) = 1.0f;
    return r;
}

// Maps each range to -1..1 by a scale and an offset, and w stays 1. With left 0 and right 800 the
// x scale is 0.0025 and the offset -1, so 800 lands on 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

}  // namespace Engine
