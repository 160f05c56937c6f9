/*
 * Builds, combines, inverts and takes apart affine matrices. TRS and eulerAngles are a pair: the
 * rotation order in one decides which cells the other reads, so they must change together. The
 * inverse and the point and vector products never read the last row and take it to be 0 0 0 1.
 */
#include "engine/Matrix4.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Brings an angle into [0, 360): -90 gives 270 and 725 gives 5.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative value rounds up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Matrix4 Matrix4::TRS(Vector3 t, Vector3 euler, Vector3 s) {
    const float sa = std::sin(euler.x * kDegToRad), ca = std::cos(euler.x * kDegToRad);
    const float sb = std::sin(euler.y * kDegToRad), cb = std::cos(euler.y * kDegToRad);
    const float sg = std::sin(euler.z * kDegToRad), cg = std::cos(euler.z * kDegToRad);
    // R = Ry * Rx * Rz: z is applied first, then x, then y.
    const float r[3][3] = {
        {cb * cg + sb * sa * sg, -cb * sg + sb * sa * cg, sb * ca},
        {ca * sg, ca * cg, -sa},
        {-sb * cg + cb * sa * sg, sb * sg + cb * sa * cg, cb * ca},
    };
    Matrix4 out;
    const float scale[3] = {s.x, s.y, s.z};
    // Scaling whole columns applies the scale before the rotation, which lets lossyScale read it
    // back as column lengths.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.m[row][col] = r[row][col] * scale[col];
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            // The right-hand matrix acts on a point first, so a parent's matrix goes on the left.
            for (int k = 0; k < 4; ++k) sum += m[row][k] * o.m[k][col];
            out.m[row][col] = sum;
        }
    return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves the translation out, so offsets turn and scale but do not shift.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4 Matrix4::InverseAffine() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A zero scale on one axis ends here, and so does a very small one: 0.00001 on all three gives
    // a determinant of 1e-15.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float k = 1.0f / det;
    Matrix4 out;
    out.m[0][0] = (e * i - f * h) * k;
    out.m[0][1] = (c * h - b * i) * k;
    out.m[0][2] = (b * f - c * e) * k;
    out.m[1][0] = (f * g - d * i) * k;
    out.m[1][1] = (a * i - c * g) * k;
    out.m[1][2] = (c * d - a * f) * k;
    out.m[2][0] = (d * h - e * g) * k;
    out.m[2][1] = (b * g - a * h) * k;
    out.m[2][2] = (a * e - b * d) * k;
    const Vector3 t = translation();
    // Undoes the shift in the inverted frame: scale 2 with shift 10 inverts to scale 0.5 with
    // shift -5.
    for (int row = 0; row < 3; ++row)
        out.m[row][3] = -(out.m[row][0] * t.x + out.m[row][1] * t.y + out.m[row][2] * t.z);
    return out;
}

// Lengths carry no sign, so a scale of -2 reads back as 2.
Vector3 Matrix4::lossyScale() const {
    auto column = [&](int col) {
        return std::sqrt(m[0][col] * m[0][col] + m[1][col] * m[1][col] + m[2][col] * m[2][col]);
    };
    return {column(0), column(1), column(2)};
}

Vector3 Matrix4::eulerAngles() const {
    const Vector3 s = lossyScale();
    auto r = [&](int row, int col) {
        const float len = col == 0 ? s.x : col == 1 ? s.y : s.z;
        // A column scaled to zero has no direction left; it reads as 0 instead of dividing by
        // zero.
        return len > 0.0f ? m[row][col] / len : 0.0f;
    };
    // Inverse of TRS's R = Ry * Rx * Rz; r(1,2) = -sin(x).
    const float sinX = std::clamp(-r(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y, z;
    // The limit lies at about 89.2 degrees; past it the atan2 arguments below shrink towards zero
    // and the angles turn to noise.
    if (std::fabs(sinX) < 0.9999f) {
        // Both arguments carry the factor cos(x), which is positive here and so cancels out.
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

}  // namespace tw
