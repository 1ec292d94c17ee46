#pragma once
// Shapes drawn as coloured debug lines (arrows, arcs, circles, ellipses, boxes, a three-axis cross,
// slice corridors) for AI, unit and weapon code to show aims, paths and ranges. Colours are red,
// green, blue, alpha; the lines go to the debug-line queue (core/DebugDraw.h).
#include "core/DebugDraw.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <cstdint>

// True when all three components are below 0.0001 in magnitude.
bool IsNearZero(const cVector3& v);

// The line, and a head at p1 in colour1 facing the camera (10 % of the length long, 1 % half
// wide); no head when the arrow is degenerate or points along the camera's view.
void DebugDrawArrow(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1);
void DebugDrawArrowColor(const cVector3& p0, const cVector3& p1, const cVector4& colour);
// The same with the view direction given (the camera's forward axis).
void DebugDrawArrowFacing(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1,
                          const cVector3& viewForward);

// An arc in the matrix's x-y plane: the point at angle a is (radius sin a, radius cos a, 0)
// through the matrix; int(|sweep| / 2 pi x segmentsPerTurn) segments, at least 1.
void DebugDrawArc(const cMatrix4& matrix, const cVector4& colour, float radius, float start, float sweep,
                  int32_t segmentsPerTurn);
// centre + sin(a) A + cos(a) B.
void DebugDrawEllipseArc(const cVector3& centre, const cVector3& axisA, const cVector3& axisB, float start, float sweep,
                         const cVector4& colour, int32_t segmentsPerTurn);
void DebugDrawEllipse(const cVector3& centre, const cVector3& axisA, const cVector3& axisB, const cVector4& colour,
                      int32_t segmentsPerTurn);
// An arc in the plane whose forward axis is the normal.
void DebugDrawCircleArc(const cVector3& centre, const cVector3& normal, float radius, float start, float sweep,
                        const cVector4& colour, int32_t segmentsPerTurn);
void DebugDrawCircle(const cVector3& centre, const cVector3& normal, float radius, const cVector4& colour,
                     int32_t segmentsPerTurn);
// A horizontal circle of 64 segments.
void DebugDrawCircleXZ(const cVector3& centre, const cVector4& colour, float radius);
// An orange horizontal circle and one radius line towards the target (none when the target is
// straight above or below the centre).
void DebugDrawRangeMarker(const cVector3& centre, float radius, const cVector3& target);
// The 12 edges of an axis-aligned box.
void DebugDrawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ, const cVector4& colour);
// The 12 edges of the parallelepiped spanned by three edge vectors from the corner.
void DebugDrawOrientedBox(const cVector3& corner, const cVector3& edge1, const cVector3& edge2, const cVector3& edge3,
                          const cVector4& colour);
// Three axis lines 4 x size long and three circles of radius size (64 segments when fine, else 4).
void DebugDrawCross(const cVector3& centre, const cVector4& colour, float size, bool fine);
// White slice rectangles 1..int(length / step) along the direction.
void DebugDrawCorridor(float halfWidth, float halfHeight, const cVector3& origin, const cVector3& direction, float step,
                       float length);
// The text ("" for none) at the point's screen position, printed with the debug text when the point
// lies in front of the main camera (the renderer projects it when it flushes its labels).
void DebugDrawText3D(const cVector3& point, const char* text);
