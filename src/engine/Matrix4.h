#pragma once
#include "engine/Vector3.h"

namespace tw {

/// A 4x4 affine transform (column vectors: p' = M p), as composed by Transform for world placement.
struct Matrix4 {
    /// Row-major: m[row][column].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    /// Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
    static Matrix4 TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    /// The inverse of an affine matrix (the last row is 0 0 0 1); identity when it is singular.
    Matrix4 InverseAffine() const;

    Vector3 translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    /// The lengths of the three basis columns (no skew is assumed).
    Vector3 lossyScale() const;
    /// Euler degrees (z, then x, then y) of the rotation part, each in [0, 360).
    Vector3 eulerAngles() const;
};

}  // namespace tw
