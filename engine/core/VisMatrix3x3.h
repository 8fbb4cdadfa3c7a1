// A 3x3 rotation (and scaling) matrix as scene objects and the main camera hold it. Its columns
// are the object's forward, side and up axes in world space; z is up.
#pragma once

struct VisMatrix3x3
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // [row][column], identity by default

    static VisMatrix3x3 Identity() { return {}; }

    void GetColumn(int iColumn, float out[3]) const;
    void SetColumn(int iColumn, const float v[3]);
    void ScaleColumn(int iColumn, float fFactor);

    VisMatrix3x3 operator*(const VisMatrix3x3& o) const;
    // out = this x v; out may be v.
    void Transform(const float v[3], float out[3]) const;
    VisMatrix3x3 Transposed() const;
    // The transpose for a singular matrix, which a rotation never is.
    VisMatrix3x3 Inverted() const;

    bool IsNear(const VisMatrix3x3& o, float fEpsilon = 1e-4f) const;
};
