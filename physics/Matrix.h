#pragma once
// The physics library's 3x3 rotation and 3x4 transform, in the row-vector convention: a point p
// maps to p.x r0 + p.y r1 + p.z r2 (+ t), so the rows of a rotation are the images of the axes.
#include "physics/Vec3.h"

namespace Dyn {

struct Matrix33 {
    Vec3 r0{1.0f, 0.0f, 0.0f}, r1{0.0f, 1.0f, 0.0f}, r2{0.0f, 0.0f, 1.0f};

    Vec3& operator[](int i) { return (&r0)[i]; }
    const Vec3& operator[](int i) const { return (&r0)[i]; }

    static Matrix33 Identity() { return {}; }
    static Matrix33 Zero() {
        Matrix33 m;
        m.r0.SetZero(), m.r1.SetZero(), m.r2.SetZero();
        return m;
    }

    // v M: the row vector v carried into the space the rows point into.
    Vec3 Transform(const Vec3& v) const { return r0 * v.x + r1 * v.y + r2 * v.z; }
    // M v = (v.r0, v.r1, v.r2): a direction carried back into the matrix's own frame.
    Vec3 TransformTransposed(const Vec3& v) const { return {Dot(v, r0), Dot(v, r1), Dot(v, r2)}; }
    Matrix33 Transposed() const {
        Matrix33 m;
        m.r0 = {r0.x, r1.x, r2.x};
        m.r1 = {r0.y, r1.y, r2.y};
        m.r2 = {r0.z, r1.z, r2.z};
        return m;
    }
    Matrix33 AbsPerElement() const {
        Matrix33 m;
        m.r0 = AbsPerComponent(r0), m.r1 = AbsPerComponent(r1), m.r2 = AbsPerComponent(r2);
        return m;
    }
    // r2 normalised, r0 = r1 x r2 normalised, r1 = r2 x r0.
    void Orthonormalize() {
        r2.Normalize();
        r0 = Cross(r1, r2);
        r0.Normalize();
        r1 = Cross(r2, r0);
    }
    // Turns rows 2 and 1 about the unit axis by angle, then orthonormalises.
    void RotateAboutAxis(const Vec3& axis, float angle) {
        r2 = Dyn::RotateAboutAxis(r2, axis, angle);
        r1 = Dyn::RotateAboutAxis(r1, axis, angle);
        Orthonormalize();
    }
};

// Row i of the result is row i of a times b.
inline Matrix33 Multiply(const Matrix33& a, const Matrix33& b) {
    Matrix33 m;
    m.r0 = b.Transform(a.r0), m.r1 = b.Transform(a.r1), m.r2 = b.Transform(a.r2);
    return m;
}
// Row i of the result is (ai.b0, ai.b1, ai.b2).
inline Matrix33 MultiplyTransposed(const Matrix33& a, const Matrix33& b) {
    Matrix33 m;
    m.r0 = b.TransformTransposed(a.r0), m.r1 = b.TransformTransposed(a.r1), m.r2 = b.TransformTransposed(a.r2);
    return m;
}

struct Matrix34 {
    Matrix33 rotation;
    Vec3 translation;

    static Matrix34 Identity() { return {}; }
    static Matrix34 Translation(const Vec3& t) {
        Matrix34 m;
        m.translation = t;
        return m;
    }

    float* Floats() { return &rotation.r0.x; }
    const float* Floats() const { return &rotation.r0.x; }

    Vec3 TransformPoint(const Vec3& p) const { return rotation.Transform(p) + translation; }
    Vec3 TransformDirection(const Vec3& p) const { return rotation.Transform(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return rotation.TransformTransposed(p - translation); }
    bool operator==(const Matrix34& b) const {
        for (int i = 0; i < 12; ++i)
            if (Floats()[i] != b.Floats()[i]) return false;
        return true;
    }
};

// a, then b.
inline Matrix34 Compose(const Matrix34& a, const Matrix34& b) {
    Matrix34 m;
    m.rotation = Multiply(a.rotation, b.rotation);
    m.translation = b.rotation.Transform(a.translation) + b.translation;
    return m;
}
// b seen from the frame of a.
inline Matrix34 Relative(const Matrix34& a, const Matrix34& b) {
    Matrix34 m;
    m.rotation = MultiplyTransposed(b.rotation, a.rotation);
    m.translation = a.rotation.TransformTransposed(b.translation - a.translation);
    return m;
}
// Each of the twelve floats a + (b - a) s; the rotation is not re-orthonormalised.
inline Matrix34 Interpolate(const Matrix34& a, const Matrix34& b, float s) {
    Matrix34 m;
    for (int i = 0; i < 12; ++i)
        m.Floats()[i] = a.Floats()[i] + (b.Floats()[i] - a.Floats()[i]) * s;
    return m;
}

} // namespace Dyn
