/*
 * Converts between Euler angles in degrees and rotation matrices, and builds a rotation from a
 * viewing direction. EulerToMatrix writes out the product of the three axis rotations, and
 * MatrixToEuler reads the angles back from single entries of that product. LookAlong needs no
 * angles: it gets its axes from cross products. None of them keeps state.
 */
#include "engine/core/VisMath_cl.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Past this |sin(pitch)| the yaw and the roll turn about the same axis: all of it goes to yaw.
constexpr float kGimbalLimit = 0.99999f;

// A column of length 0 stays as it is, since it has no direction to keep.
VisMatrix3x3 Normalised(const VisMatrix3x3& matrix)
{
    VisMatrix3x3 r = matrix;
    for (int column = 0; column < 3; ++column) {
        float v[3];
        r.GetColumn(column, v);
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0.0f)
            r.ScaleColumn(column, 1.0f / length);
    }
    return r;
}

} // namespace

VisMatrix3x3 VisMath_cl::EulerToMatrix(float fYaw, float fPitch, float fRoll)
{
    const float cy = std::cos(fYaw * kDegreesToRadians), sy = std::sin(fYaw * kDegreesToRadians);
    const float cp = std::cos(fPitch * kDegreesToRadians), sp = std::sin(fPitch * kDegreesToRadians);
    const float cr = std::cos(fRoll * kDegreesToRadians), sr = std::sin(fRoll * kDegreesToRadians);
    VisMatrix3x3 r;
    r.m[0][0] = cy * cp;
    r.m[0][1] = cy * sp * sr - sy * cr;
    r.m[0][2] = cy * sp * cr + sy * sr;
    r.m[1][0] = sy * cp;
    r.m[1][1] = sy * sp * sr + cy * cr;
    r.m[1][2] = sy * sp * cr - cy * sr;
    r.m[2][0] = -sp;
    r.m[2][1] = cp * sr;
    r.m[2][2] = cp * cr;
    return r;
}

void VisMath_cl::MatrixToEuler(const VisMatrix3x3& matrix, float euler[3])
{
    const VisMatrix3x3 r = Normalised(matrix);
    // Rounding can carry the sine just past 1, where asin gives no number.
    const float sp = std::fmax(-1.0f, std::fmin(1.0f, -r.m[2][0]));
    euler[1] = std::asin(sp) / kDegreesToRadians;
    if (std::fabs(sp) < kGimbalLimit) {
        euler[0] = std::atan2(r.m[1][0], r.m[0][0]) / kDegreesToRadians;
        euler[2] = std::atan2(r.m[2][1], r.m[2][2]) / kDegreesToRadians;
    } else {
        // At pitch 90 the entries hold only yaw minus roll: yaw 30 and roll 10 come back as yaw 20
        // and roll 0, the same rotation.
        euler[0] = std::atan2(-r.m[0][1], r.m[1][1]) / kDegreesToRadians;
        euler[2] = 0.0f;
    }
}

bool VisMath_cl::LookAlong(const float direction[3], const float up[3], VisMatrix3x3& matrix)
{
    auto cross = [](const float a[3], const float b[3], float out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto normalise = [](float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length < 1e-6f)
            return false;
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
        return true;
    };
    float forward[3] = {direction[0], direction[1], direction[2]};
    float side[3], newUp[3];
    cross(up, forward, side);
    // Side has length 0 when up and direction are parallel. The matrix is written only after both
    // checks.
    if (!normalise(forward) || !normalise(side))
        return false;
    // Forward and side are perpendicular unit vectors, so their cross product needs no
    // normalising.
    cross(forward, side, newUp);
    matrix.SetColumn(0, forward);
    matrix.SetColumn(1, side);
    matrix.SetColumn(2, newUp);
    return true;
}
