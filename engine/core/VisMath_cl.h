// Conversions between Euler angles and rotation matrices, used by scene objects, the scene loader
// and the game's prefab loader. Angles are degrees: component 0 is yaw about z, 1 pitch about y,
// 2 roll about x, applied as R = Rz(yaw) * Ry(pitch) * Rx(roll), so yaw 90 turns forward (x) into y.
#pragma once

#include "engine/core/VisMatrix3x3.h"

class VisMath_cl
{
public:
    static VisMatrix3x3 EulerToMatrix(float fYaw, float fPitch, float fRoll);
    static VisMatrix3x3 EulerToMatrix(const float euler[3])
    {
        return EulerToMatrix(euler[0], euler[1], euler[2]);
    }
    // The columns are normalised first, so a scaled matrix gives its rotation's angles.
    static void MatrixToEuler(const VisMatrix3x3& matrix, float euler[3]);
    // The rotation whose forward axis points along the direction and whose up axis lies in the
    // plane of the direction and the given up, tilted as little as it can be. False, leaving the
    // matrix alone, for a direction of length 0 or one parallel to up.
    static bool LookAlong(const float direction[3], const float up[3], VisMatrix3x3& matrix);
};
