#pragma once
// The projector of the sea's screen-space grid: a fixed grid of (u, v) in the unit square is mapped
// through a projector camera onto the plane y = 0, so that vertex density follows the view and the
// grid never ends at a visible edge. Each frame the ocean hands it the drawing camera; the vertex
// shader interpolates the four corner rays left here and lifts the result by the wave heights.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <array>

// The drawing camera as the projector needs it.
struct sGridCamera {
    cMatrix4 world;    // rows right, up, forward, position
    float fovY = 0.0f; // vertical, radians
    float aspect = 1.0f;
    float nearPlane = 1.0f;
    float farPlane = 50000.0f;
};

class cProjectedGrid {
public:
    static constexpr float kFovWidening = 1.2f;
    static constexpr float kMinNear = 1.5f;
    static constexpr float kProjectorLift = 7.0f;
    static constexpr float kMinEdgeDrop = 1.1f;

    // Computes the projector matrices for a sea whose waves reach heightScale above and below 0;
    // true when part of that volume is in view. On false the matrices keep their previous values.
    bool Update(const sGridCamera& camera, float heightScale);
    // The four corner rays of (u, v) = (0, 0), (1, 0), (0, 1), (1, 1), from projectorMatrix.
    void UpdateCorners();

    // A + (B - A) t on the plane (normal, d) with t = (n.A - d) / ((n.A - d) - (n.B - d)).
    static cVector3 PlaneLineIntersection(const cVector3& normal, float d, const cVector3& a, const cVector3& b);
    // True, with the point, when the segment crosses y = level strictly and its ends differ in
    // height by more than 1.1.
    static bool CrossesLevel(float level, const cVector3& a, const cVector3& b, cVector3& out);
    // The point where the grid ray of (u, v) meets y = 0, homogeneous.
    static cVector4 GridRay(float u, float v, const cMatrix4& m);

    cMatrix4 projectorMatrix;
    cMatrix4 projectorMatrixInv;
    cMatrix4 mapProjection;
    cMatrix4 projectorView;
    cMatrix4 projectorProj;
    std::array<cVector4, 4> gridCorners{};
    // The projector's eye and direction of the last update (also when it returned false).
    cVector3 projectorEye;
    cVector3 projectorDirection;
    cVector3 aimPoint;
};
