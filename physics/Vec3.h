#pragma once
// The physics library's three-vectors: Vec3 in float for its geometry, Vec3d in double for the
// distance searches of the narrow phase and the ray tests. Every float result is rounded to float
// as it is stored; the double forms never round.
#include "physics/Scalar.h"

namespace Dyn {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
    void SetZero() { x = y = z = 0.0f; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    Vec3 operator+(const Vec3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3 operator-(const Vec3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& b) { return *this = *this + b; }
    Vec3& operator-=(const Vec3& b) { return *this = *this - b; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vec3& b) const { return x == b.x && y == b.y && z == b.z; }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return Sqrt(LengthSquared()); }
    // Divides by the length without a guard.
    void Normalize() { *this /= Length(); }
    // Divides by the length when the squared length is above 1e-6; otherwise becomes zero.
    void SafeNormalize() {
        const float lengthSquared = LengthSquared();
        if (lengthSquared > 1e-6f)
            *this /= Sqrt(lengthSquared);
        else
            SetZero();
    }
};

inline Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 AbsPerComponent(const Vec3& v) {
    return {Abs(v.x), Abs(v.y), Abs(v.z)};
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float s) {
    return a + (b - a) * s;
}
// v turned by angle about the unit axis u.
inline Vec3 RotateAboutAxis(const Vec3& v, const Vec3& u, float angle) {
    const float c = Dot(v, u);
    const Vec3 q = v - u * c;
    return u * c + q * Cos(angle) + Cross(u, q) * Sin(angle);
}

struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;

    Vec3d() = default;
    constexpr Vec3d(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit Vec3d(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}

    void Set(double nx, double ny, double nz) { x = nx, y = ny, z = nz; }
    Vec3d operator+(const Vec3d& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3d operator-(const Vec3d& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3d operator-() const { return {-x, -y, -z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }

    double LengthSquared() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(LengthSquared()); }
    // Multiplies by 1 / length without a guard.
    void Normalize() { *this = *this * (1.0 / Length()); }
    // Divides by the length when the squared length is above 1e-7; otherwise becomes zero.
    void SafeNormalize() {
        const double lengthSquared = LengthSquared();
        if (lengthSquared > 1e-7) {
            const double length = std::sqrt(lengthSquared);
            x /= length, y /= length, z /= length;
        } else {
            x = y = z = 0.0;
        }
    }
};

inline double Dot(const Vec3d& a, const Vec3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3d Cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Closest points of the line through p along the unit u and the line through q along the unit v:
// the parameters along each; both 0 for lines closer to parallel than 1 - b^2 < 0.0001.
inline void ClosestPointsOfLines(const Vec3& p, const Vec3& u, const Vec3& q, const Vec3& v, float& alongA,
                                 float& alongB) {
    const Vec3 pq = p - q;
    const float b = Dot(u, v);
    const float d = Dot(u, pq);
    const float e = Dot(v, pq);
    const float denominator = 1.0f - b * b;
    if (denominator < 0.0001f) {
        alongA = alongB = 0.0f;
        return;
    }
    alongA = (b * e - d) / denominator;
    alongB = (e - b * d) / denominator;
}

} // namespace Dyn
