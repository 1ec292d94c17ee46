#pragma once
// Four floats: a matrix row, a homogeneous point or a plane (normal and distance).

struct cMatrix4;

struct cVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // The row (x, y, z, w) times the matrix, without division by w.
    void Transform(const cMatrix4& m, cVector4& result) const;

    static void Scale(cVector4& result, float scale, const cVector4& v) {
        result = {scale * v.x, scale * v.y, scale * v.z, scale * v.w};
    }

    friend bool operator==(const cVector4& a, const cVector4& b) = default;
};
