#pragma once
// 4x4 float matrix of the row-vector convention: a point is the row (x, y, z, 1) times the matrix,
// so the translation is the fourth row and an affine matrix's fourth column is (0, 0, 0, 1). In an
// orientation row 0 is the right axis, row 1 up and row 2 forward, in the parent's space, with
// left-handed axes. A x B applies A first and then B: a node's world matrix is its local matrix
// times its parent's world matrix, and view x projection is a camera's combined matrix.
//
// The builders below write into a caller-provided output and never allocate; unless a comment
// says otherwise the output may be one of the inputs.
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

struct cMatrix4 {
    // m[r][c] is row r, column c; the 16 floats are stored row by row.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static cMatrix4 Identity() { return cMatrix4{}; }
    void SetIdentity() { *this = cMatrix4{}; }
    void Copy(const cMatrix4& source) { *this = source; }
    // this x other: result[r][c] = sum over k of this[r][k] other[k][c].
    void Multiply(const cMatrix4& other, cMatrix4& result) const;

    cVector4 Row(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }
    void SetRow(int row, const cVector4& v) {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
        m[row][3] = v.w;
    }
    // The first three elements of a row: axis 0 right, 1 up, 2 forward, 3 the translation.
    cVector3 Axis(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    void SetAxis(int row, const cVector3& v) {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
    }
    cVector3 Translation() const { return Axis(3); }
    void SetTranslation(const cVector3& t) { SetAxis(3, t); }

    friend bool operator==(const cMatrix4& a, const cMatrix4& b);
};

// General inverse by Gauss-Jordan elimination with partial pivoting; a singular source gives
// non-finite elements.
void MatrixInverse(cMatrix4& out, const cMatrix4& source);
// Inverse of an affine matrix whose three axis rows are mutually perpendicular (any lengths); the
// fourth column is the source's.
void MatrixInverseAffine(cMatrix4& out, const cMatrix4& source);
// The same, with the fourth column set to (0, 0, 0, 1).
void MatrixInverseRotation(cMatrix4& out, const cMatrix4& source);
// Inverse of a rotation with unit axes plus translation; the fourth column is the source's.
void MatrixInverseRigid(cMatrix4& out, const cMatrix4& source);

// Left-handed view matrix of an eye looking at a target.
void MatrixLookAt(cMatrix4& out, const cVector3& eye, const cVector3& target, const cVector3& up);
// Perspective projection mapping depth to [0, 1]; aspect is width / height.
void MatrixPerspectiveFov(cMatrix4& out, float fovY, float aspect, float zNear, float zFar);
void MatrixOrthoOffCenter(cMatrix4& out, float left, float right, float bottom, float top, float zNear, float zFar);

void MatrixRotationX(cMatrix4& out, float angle);
void MatrixRotationY(cMatrix4& out, float angle);
void MatrixRotationZ(cMatrix4& out, float angle);

// angles = (heading, pitch, roll). The forward row points along the heading measured from +z toward
// +x and a positive pitch raises it toward +y; the rows are scaled by scale.x, .y and .z.
void MatrixFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles, const cVector3& scale);
// diag(scale) x RotationZ(roll) x RotationX(pitch) x RotationY(heading), translated to the position.
// Here a positive pitch lowers the forward row.
void MatrixScaleRotateTranslate(cMatrix4& out, const cVector3& position, const cVector3& angles, const cVector3& scale);
// The view matrix of a camera placed as MatrixScaleRotateTranslate places an object (unit scale).
void MatrixViewFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles);
// (heading, pitch, roll) read back from an orientation built by MatrixFromAngles.
void MatrixToAngles(const cMatrix4& m, cVector3& angles);

// Re-orthonormalise an orientation in place, keeping one row's direction exactly. The translation
// row is not touched; zero rows stay zero.
void MatrixOrthonormalizeForward(cMatrix4& m);
void MatrixOrthonormalizeUp(cMatrix4& m);
void MatrixOrthonormalizeRight(cMatrix4& m);
// Keeps forward exactly and rebuilds up from the right row.
void MatrixOrthonormalizeForwardRight(cMatrix4& m);

// The point rotated by angle about the unit axis through the origin.
void RotatePointAboutAxis(cVector3& out, const cVector3& point, const cVector3& axis, float angle);
// The source's orientation rotated about the unit axis and re-orthonormalised; the output's
// translation row is left as it was.
void MatrixRotateAboutAxis(cMatrix4& out, const cMatrix4& source, const cVector3& axis, float angle);
// As MatrixRotateAboutAxis, and the translation turns about the pivot too.
void MatrixRotateAboutPivot(cMatrix4& out, const cMatrix4& source, const cVector3& pivot, const cVector3& axis,
                            float angle);
// The source's orientation turned about the direction of v by |v| x angle (an angular velocity times
// a time step); the translation row is the source's.
void MatrixRotateAxisAngle(cMatrix4& out, const cMatrix4& source, const cVector3& v, float angle);
