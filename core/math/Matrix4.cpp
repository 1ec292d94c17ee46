#include "core/math/Matrix4.h"
#include "core/math/MatrixAngles.h"

#include "core/math/Scalar.h"

#include <cmath>
#include <utility>

namespace {

cVector3 Normalized(const cVector3& v) {
    cVector3 n;
    Vec3NormalizeTo(n, v);
    return n;
}

cVector3 CrossOf(const cVector3& a, const cVector3& b) {
    cVector3 c;
    cVector3::Cross(c, a, b);
    return c;
}

void SetFourthColumnAffine(cMatrix4& m) {
    m.m[0][3] = 0.0f;
    m.m[1][3] = 0.0f;
    m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
}

void Transpose3x3(cMatrix4& out, const cMatrix4& source) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = source.m[j][i];
}

// Translation row of an inverse whose 3x3 part is already in place: -(t x inverse 3x3).
void SetInverseTranslation(cMatrix4& out, const cVector3& t) {
    for (int c = 0; c < 3; ++c)
        out.m[3][c] = -(t.x * out.m[0][c] + t.y * out.m[1][c] + t.z * out.m[2][c]);
}

// Shared by the affine and rotation inverses: result[i][j] = source[j][i] / |row j|^2.
void InverseScaledTranspose(cMatrix4& out, const cMatrix4& source) {
    cMatrix4 result = source;
    float lengthSquared[3];
    for (int j = 0; j < 3; ++j)
        lengthSquared[j] = source.Axis(j).LengthSquared();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = source.m[j][i] / lengthSquared[j];
    SetInverseTranslation(result, source.Translation());
    out = result;
}

} // namespace

bool operator==(const cMatrix4& a, const cMatrix4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c]) return false;
    return true;
}

void cMatrix4::Multiply(const cMatrix4& other, cMatrix4& result) const {
    const auto& a = m;
    const auto& b = other.m;
    cMatrix4 t;
    t.m[0][0] = a[0][0] * b[0][0] + a[0][1] * b[1][0] + a[0][2] * b[2][0] + a[0][3] * b[3][0];
    t.m[0][1] = a[0][0] * b[0][1] + a[0][1] * b[1][1] + a[0][2] * b[2][1] + a[0][3] * b[3][1];
    t.m[0][2] = a[0][0] * b[0][2] + a[0][1] * b[1][2] + a[0][2] * b[2][2] + a[0][3] * b[3][2];
    t.m[0][3] = a[0][0] * b[0][3] + a[0][1] * b[1][3] + a[0][2] * b[2][3] + a[0][3] * b[3][3];
    t.m[1][0] = a[1][0] * b[0][0] + a[1][1] * b[1][0] + a[1][2] * b[2][0] + a[1][3] * b[3][0];
    t.m[1][1] = a[1][0] * b[0][1] + a[1][1] * b[1][1] + a[1][2] * b[2][1] + a[1][3] * b[3][1];
    t.m[1][2] = a[1][0] * b[0][2] + a[1][1] * b[1][2] + a[1][2] * b[2][2] + a[1][3] * b[3][2];
    t.m[1][3] = a[1][0] * b[0][3] + a[1][1] * b[1][3] + a[1][2] * b[2][3] + a[1][3] * b[3][3];
    t.m[2][0] = a[2][0] * b[0][0] + a[2][1] * b[1][0] + a[2][2] * b[2][0] + a[2][3] * b[3][0];
    t.m[2][1] = a[2][0] * b[0][1] + a[2][1] * b[1][1] + a[2][2] * b[2][1] + a[2][3] * b[3][1];
    t.m[2][2] = a[2][0] * b[0][2] + a[2][1] * b[1][2] + a[2][2] * b[2][2] + a[2][3] * b[3][2];
    t.m[2][3] = a[2][0] * b[0][3] + a[2][1] * b[1][3] + a[2][2] * b[2][3] + a[2][3] * b[3][3];
    t.m[3][0] = a[3][0] * b[0][0] + a[3][1] * b[1][0] + a[3][2] * b[2][0] + a[3][3] * b[3][0];
    t.m[3][1] = a[3][0] * b[0][1] + a[3][1] * b[1][1] + a[3][2] * b[2][1] + a[3][3] * b[3][1];
    t.m[3][2] = a[3][0] * b[0][2] + a[3][1] * b[1][2] + a[3][2] * b[2][2] + a[3][3] * b[3][2];
    t.m[3][3] = a[3][0] * b[0][3] + a[3][1] * b[1][3] + a[3][2] * b[2][3] + a[3][3] * b[3][3];
    result = t;
}

void MatrixInverse(cMatrix4& out, const cMatrix4& source) {
    cMatrix4 a = source;
    cMatrix4 r;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        float largest = std::fabs(a.m[col][col]);
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a.m[row][col]) > largest) {
                largest = std::fabs(a.m[row][col]);
                pivot = row;
            }
        }
        if (pivot != col) {
            std::swap(a.m[pivot], a.m[col]);
            std::swap(r.m[pivot], r.m[col]);
        }
        const float p = a.m[col][col];
        for (int j = 0; j < 4; ++j) {
            a.m[col][j] /= p;
            r.m[col][j] /= p;
        }
        for (int row = 0; row < 4; ++row) {
            const float f = a.m[row][col];
            if (row == col || f == 0.0f) continue;
            for (int j = 0; j < 4; ++j) {
                a.m[row][j] -= f * a.m[col][j];
                r.m[row][j] -= f * r.m[col][j];
            }
        }
    }
    out = r;
}

void MatrixInverseAffine(cMatrix4& out, const cMatrix4& source) {
    InverseScaledTranspose(out, source);
}

void MatrixInverseRotation(cMatrix4& out, const cMatrix4& source) {
    InverseScaledTranspose(out, source);
    SetFourthColumnAffine(out);
}

void MatrixInverseRigid(cMatrix4& out, const cMatrix4& source) {
    cMatrix4 result = source;
    Transpose3x3(result, source);
    SetInverseTranslation(result, source.Translation());
    out = result;
}

void MatrixLookAt(cMatrix4& out, const cVector3& eye, const cVector3& target, const cVector3& up) {
    cVector3 u = Normalized(up);
    const cVector3 z = Normalized(target - eye);
    if (std::fabs(cVector3::Dot(u, z)) > 0.999f) {
        // Up nearly along the view direction: nudge it so the cross products stay defined.
        const float ax = std::fabs(z.x), ay = std::fabs(z.y), az = std::fabs(z.z);
        if (ax > ay && ax > az)
            u.z += 0.1f * z.x;
        else if (ay > ax && ay > az)
            u.x += 0.1f * z.y;
        else if (az > ax && az > ay)
            u.x += 0.1f * z.z;
    }
    const cVector3 x = Normalized(CrossOf(u, z));
    const cVector3 y = Normalized(CrossOf(z, x));
    out.SetRow(0, {x.x, y.x, z.x, 0.0f});
    out.SetRow(1, {x.y, y.y, z.y, 0.0f});
    out.SetRow(2, {x.z, y.z, z.z, 0.0f});
    out.SetRow(3, {-cVector3::Dot(x, eye), -cVector3::Dot(y, eye), -cVector3::Dot(z, eye), 1.0f});
}

void MatrixPerspectiveFov(cMatrix4& out, float fovY, float aspect, float zNear, float zFar) {
    const float half = fovY * 0.5f;
    const float cot = std::cos(half) / std::sin(half);
    out = cMatrix4{};
    out.m[0][0] = cot / aspect;
    out.m[1][1] = cot;
    out.m[2][2] = zFar / (zFar - zNear);
    out.m[2][3] = 1.0f;
    out.m[3][2] = -zNear * zFar / (zFar - zNear);
    out.m[3][3] = 0.0f;
}

void MatrixOrthoOffCenter(cMatrix4& out, float left, float right, float bottom, float top, float zNear, float zFar) {
    out = cMatrix4{};
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = 1.0f / (zFar - zNear);
    out.m[3][0] = (left + right) / (left - right);
    out.m[3][1] = (top + bottom) / (bottom - top);
    out.m[3][2] = zNear / (zNear - zFar);
    out.m[3][3] = 1.0f;
}

void MatrixRotationX(cMatrix4& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    out = cMatrix4{};
    out.SetRow(1, {0.0f, c, s, 0.0f});
    out.SetRow(2, {0.0f, -s, c, 0.0f});
}

void MatrixRotationY(cMatrix4& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    out = cMatrix4{};
    out.SetRow(0, {c, 0.0f, -s, 0.0f});
    out.SetRow(2, {s, 0.0f, c, 0.0f});
}

void MatrixRotationZ(cMatrix4& out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    out = cMatrix4{};
    out.SetRow(0, {c, s, 0.0f, 0.0f});
    out.SetRow(1, {-s, c, 0.0f, 0.0f});
}

void MatrixFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles, const cVector3& scale) {
    const float ch = std::cos(angles.x), sh = std::sin(angles.x);
    const float cp = std::cos(angles.y), sp = std::sin(angles.y);
    const float cr = std::cos(angles.z), sr = std::sin(angles.z);
    out.SetRow(0, {scale.x * (ch * cr - sp * sh * sr), scale.x * (cp * sr), scale.x * (-sp * ch * sr - sh * cr), 0.0f});
    out.SetRow(1, {scale.y * (-ch * sr - sp * sh * cr), scale.y * (cp * cr), scale.y * (sh * sr - sp * ch * cr), 0.0f});
    out.SetRow(2, {scale.z * (sh * cp), scale.z * sp, scale.z * (ch * cp), 0.0f});
    out.SetRow(3, {position.x, position.y, position.z, 1.0f});
}

namespace {

// RotationZ(roll) x RotationX(pitch) x RotationY(heading).
void RollPitchHeading(cMatrix4& out, const cVector3& angles) {
    cMatrix4 roll, pitch, heading;
    MatrixRotationZ(roll, angles.z);
    MatrixRotationX(pitch, angles.y);
    MatrixRotationY(heading, angles.x);
    roll.Multiply(pitch, out);
    out.Multiply(heading, out);
}

} // namespace

void MatrixScaleRotateTranslate(cMatrix4& out, const cVector3& position, const cVector3& angles,
                                const cVector3& scale) {
    cMatrix4 scaling;
    scaling.m[0][0] = scale.x;
    scaling.m[1][1] = scale.y;
    scaling.m[2][2] = scale.z;
    cMatrix4 rotation;
    RollPitchHeading(rotation, angles);
    scaling.Multiply(rotation, out);
    out.SetTranslation(position);
}

void MatrixViewFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles) {
    cMatrix4 placement;
    RollPitchHeading(placement, angles);
    placement.SetTranslation(position);
    MatrixInverse(out, placement);
}

cVector3 MatrixToYawPitchRoll(const cMatrix4& m) {
    const cVector3 right = Normalized(m.Axis(0));
    const cVector3 up = Normalized(m.Axis(1));
    const cVector3 forward = Normalized(m.Axis(2));
    // Row 2 of Rz Rx Ry is (cos p sin y, -sin p, cos p cos y); column 1 of rows 0 and 1 is
    // (sin r cos p, cos r cos p).
    const float pitch = std::asin(Clamp(-forward.y, -1.0f, 1.0f));
    if (std::fabs(std::cos(pitch)) > 0.0001f)
        return {std::atan2(forward.x, forward.z), pitch, std::atan2(right.y, up.y)};
    // Straight up or down roll and yaw turn about one axis: the roll is taken as 0.
    return {std::atan2(-right.z, right.x), pitch, 0.0f};
}

void InverseTransformFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles) {
    cMatrix4 placed;
    MatrixScaleRotateTranslate(placed, position, angles, {1.0f, 1.0f, 1.0f});
    MatrixInverse(out, placed);
}

void MatrixToAngles(const cMatrix4& m, cVector3& angles) {
    const cVector3 right = Normalized(m.Axis(0));
    const cVector3 up = Normalized(m.Axis(1));
    const cVector3 forward = Normalized(m.Axis(2));
    // The pitch is read back as the inverse of MatrixFromAngles, whose forward row's y is sin(pitch).
    const float pitch = std::asin(Clamp(forward.y, -1.0f, 1.0f));
    const float c = std::cos(pitch);
    if (std::fabs(c) > 0.0001f) {
        angles = {std::atan2(forward.x / c, forward.z / c), pitch, std::atan2(right.y / c, up.y / c)};
    } else {
        // Looking straight up or down, heading and roll turn about the same axis: the roll is taken
        // as 0 and the right row, (cos h, 0, -sin h) for either sign of the pitch, gives the heading.
        angles = {std::atan2(-right.z, right.x), pitch, 0.0f};
    }
}

void MatrixOrthonormalizeForward(cMatrix4& m) {
    const cVector3 f = Normalized(m.Axis(2));
    m.SetAxis(2, f);
    const float d = cVector3::Dot(f, m.Axis(1));
    if (std::fabs(d) > 0.999f) {
        // Up nearly parallel to forward: rebuild from the right row instead.
        const cVector3 right = m.Axis(0);
        const cVector3 r = Normalized(right - f * cVector3::Dot(f, right));
        m.SetAxis(0, r);
        m.SetAxis(1, Normalized(CrossOf(f, r)));
        return;
    }
    const cVector3 u = Normalized(m.Axis(1) - f * d);
    m.SetAxis(1, u);
    m.SetAxis(0, Normalized(CrossOf(u, f)));
}

void MatrixOrthonormalizeUp(cMatrix4& m) {
    const cVector3 u = Normalized(m.Axis(1));
    m.SetAxis(1, u);
    const cVector3 forward = m.Axis(2);
    const cVector3 f = Normalized(forward - u * cVector3::Dot(forward, u));
    m.SetAxis(2, f);
    m.SetAxis(0, Normalized(CrossOf(u, f)));
}

void MatrixOrthonormalizeRight(cMatrix4& m) {
    const cVector3 r = Normalized(m.Axis(0));
    m.SetAxis(0, r);
    const cVector3 up = m.Axis(1);
    const cVector3 u = Normalized(up - r * cVector3::Dot(up, r));
    m.SetAxis(1, u);
    m.SetAxis(2, Normalized(CrossOf(r, u)));
}

void MatrixOrthonormalizeForwardRight(cMatrix4& m) {
    const cVector3 f = Normalized(m.Axis(2));
    m.SetAxis(2, f);
    const cVector3 right = m.Axis(0);
    const cVector3 r = Normalized(right - f * cVector3::Dot(right, f));
    m.SetAxis(0, r);
    m.SetAxis(1, Normalized(CrossOf(f, r)));
}

void RotatePointAboutAxis(cVector3& out, const cVector3& point, const cVector3& axis, float angle) {
    const cVector3 p = axis * cVector3::Dot(axis, point);
    const cVector3 v = point - p;
    if (v.LengthSquared() < 0.0001f) {
        out = point;
        return;
    }
    const cVector3 w = CrossOf(axis, v);
    out = p + v * std::cos(angle) + w * std::sin(angle);
}

void MatrixRotateAboutAxis(cMatrix4& out, const cMatrix4& source, const cVector3& axis, float angle) {
    // Row 0 is rebuilt by the orthonormalisation; it is turned as well so that the rebuild never
    // reads whatever the output held before.
    cVector3 rows[3];
    for (int i = 0; i < 3; ++i)
        RotatePointAboutAxis(rows[i], source.Axis(i), axis, angle);
    for (int i = 0; i < 3; ++i)
        out.SetAxis(i, rows[i]);
    MatrixOrthonormalizeForward(out);
}

void MatrixRotateAboutPivot(cMatrix4& out, const cMatrix4& source, const cVector3& pivot, const cVector3& axis,
                            float angle) {
    cVector3 offset;
    RotatePointAboutAxis(offset, source.Translation() - pivot, axis, angle);
    MatrixRotateAboutAxis(out, source, axis, angle);
    out.SetTranslation(pivot + offset);
}

void MatrixRotateAxisAngle(cMatrix4& out, const cMatrix4& source, const cVector3& v, float angle) {
    const float lengthSquared = v.LengthSquared();
    const float length = lengthSquared > 1e-10f ? std::sqrt(lengthSquared) : 0.0f;
    if (length < 1e-8f) {
        out = source;
        return;
    }
    const cVector3 n = v * (1.0f / length);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    cVector3 auxiliary{1.0f, 0.0f, 0.0f};
    if (ax > ay && ax > az)
        auxiliary = {0.0f, 1.0f, 0.0f};
    else if (ay > ax && ay > az)
        auxiliary = {0.0f, 0.0f, 1.0f};
    // R takes the axis to +z, where the turn is a plain rotation about z; R transposed takes it back.
    cMatrix4 r;
    MatrixLookAt(r, cVector3{}, n, auxiliary);
    cMatrix4 rt;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            rt.m[i][j] = r.m[j][i];
    cMatrix4 turn;
    MatrixRotationZ(turn, -length * angle);
    cMatrix4 result;
    source.Multiply(r, result);
    result.Multiply(turn, result);
    result.Multiply(rt, result);
    result.SetRow(3, source.Row(3));
    MatrixOrthonormalizeRight(result);
    out = result;
}
