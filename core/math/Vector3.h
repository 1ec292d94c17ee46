#pragma once
// Points and directions in 3D, single precision. Operations write into caller-provided results
// (which may be one of the operands) and never allocate; matrices multiply row vectors, so a point
// is transformed as the row (x, y, z, 1) times the matrix.

struct cMatrix4;

struct cVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void Add(const cVector3& other, cVector3& result) const { result = {x + other.x, y + other.y, z + other.z}; }
    void Scale(float s, cVector3& result) const { result = {x * s, y * s, z * s}; }
    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const;
    // The point (w = 1) times the matrix.
    void Transform(const cMatrix4& m, cVector3& result) const;

    static float Dot(const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static void Subtract(cVector3& result, const cVector3& a, const cVector3& b) {
        result = {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x); with left-handed axes
    // right = up x forward.
    static void Cross(cVector3& result, const cVector3& a, const cVector3& b) {
        result = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

    friend cVector3 operator+(const cVector3& a, const cVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend cVector3 operator-(const cVector3& a, const cVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend cVector3 operator*(const cVector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(const cVector3& a, const cVector3& b) = default;
};

// The vector scaled to unit length, or the zero vector when its length is not above 0.
void Vec3NormalizeTo(cVector3& result, const cVector3& v);
// The point (w = 1) times the matrix; the input may be the output.
void TransformPoint(cVector3& result, const cVector3& point, const cMatrix4& m);
