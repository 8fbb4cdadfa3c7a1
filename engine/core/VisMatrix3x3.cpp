/*
 * The arithmetic of a 3x3 matrix that acts on column vectors, so in a * b the rotation b is
 * applied first. Operations that return a matrix leave this one alone; SetColumn and ScaleColumn
 * change it in place. Inverted builds on Cofactor and falls back on Transposed.
 */
#include "engine/core/VisMatrix3x3.h"

#include <cmath>

namespace {

// Below this a determinant is taken as zero: no scene object is scaled that small.
constexpr float kSingular = 1e-12f;

// Wrapping the indices round gives the cofactor its sign without a separate factor: row 0, column
// 1 yields a[1][2] * a[2][0] - a[1][0] * a[2][2].
float Cofactor(const float (&a)[3][3], int row, int column)
{
    const int r0 = (row + 1) % 3, r1 = (row + 2) % 3;
    const int c0 = (column + 1) % 3, c1 = (column + 2) % 3;
    return a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0];
}

} // namespace

void VisMatrix3x3::GetColumn(int iColumn, float out[3]) const
{
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][iColumn];
}

void VisMatrix3x3::SetColumn(int iColumn, const float v[3])
{
    for (int row = 0; row < 3; ++row)
        m[row][iColumn] = v[row];
}

void VisMatrix3x3::ScaleColumn(int iColumn, float fFactor)
{
    for (int row = 0; row < 3; ++row)
        m[row][iColumn] *= fFactor;
}

VisMatrix3x3 VisMatrix3x3::operator*(const VisMatrix3x3& o) const
{
    VisMatrix3x3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.m[row][column] =
                m[row][0] * o.m[0][column] + m[row][1] * o.m[1][column] + m[row][2] * o.m[2][column];
    return r;
}

void VisMatrix3x3::Transform(const float v[3], float out[3]) const
{
    // Copied first, since writing out[0] would change v when both are one array.
    const float x = v[0], y = v[1], z = v[2];
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * x + m[row][1] * y + m[row][2] * z;
}

VisMatrix3x3 VisMatrix3x3::Transposed() const
{
    VisMatrix3x3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.m[row][column] = m[column][row];
    return r;
}

VisMatrix3x3 VisMatrix3x3::Inverted() const
{
    const float det = m[0][0] * Cofactor(m, 0, 0) + m[0][1] * Cofactor(m, 0, 1) + m[0][2] * Cofactor(m, 0, 2);
    // A uniform scale of 1e-5 has a determinant of 1e-15 and ends here.
    if (std::fabs(det) < kSingular)
        return Transposed();
    // Row and column are swapped in the Cofactor call: the inverse is the transposed cofactors
    // over the determinant.
    VisMatrix3x3 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.m[row][column] = Cofactor(m, column, row) / det;
    return r;
}

bool VisMatrix3x3::IsNear(const VisMatrix3x3& o, float fEpsilon) const
{
    // A difference of exactly fEpsilon still counts as near.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (std::fabs(m[row][column] - o.m[row][column]) > fEpsilon)
                return false;
    return true;
}
