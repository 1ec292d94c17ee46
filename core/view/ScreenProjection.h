#pragma once
// Projection between the world and the screen: world points to screen, GUI or normalised device
// coordinates with visibility bits, screen positions back to world rays and to points at a given
// height, and random unit directions. The caller passes the camera's matrices and the window's
// shape as plain values, so these helpers know nothing of the game's camera or window objects.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

// Visibility bits of WorldToScreen.
constexpr uint32_t kScreenInsideX = 1;
constexpr uint32_t kScreenInsideY = 2;
constexpr uint32_t kScreenInsideDepth = 4;

// Output forms of WorldToScreen.
enum eScreenMode : int32_t {
    kScreenUnit = 0,         // the unit square, y downwards
    kScreenAspect = 1,       // the unit square with y corrected for the window's aspect
    kScreenGui = 2,          // the GUI's 1024 x 768 reference screen
    kScreenAspectScaled = 3, // as kScreenAspect, x scaled by the camera's horizontal factor
};

constexpr float kGuiReferenceWidth = 1024.0f;
constexpr float kGuiReferenceHeight = 768.0f;

// What WorldToScreen needs of the active camera and the window.
struct SScreenView {
    cMatrix4 viewProj;
    bool wideScreen = false;
    float aspect = 4.0f / 3.0f;
    float horizontalScale = 1.0f;
};

// (x, y, z, 1) times the matrix, divided by w; 1/w goes to inverseW when given.
void ProjectPoint(cVector3& out, const cVector3& point, const cMatrix4& m, float* inverseW = nullptr);

// The visibility bits of the point (0 when it lies behind the eye); out holds the point in the
// mode's coordinates in every case.
uint32_t WorldToScreen(const SScreenView& view, const cVector3& point, cVector3& out, int32_t mode, bool limitDepth);
uint32_t WorldToScreen2D(const SScreenView& view, const cVector3& point, float& x, float& y, int32_t mode,
                         bool limitDepth);

// The world points on the near and far planes under the pixel (sx, sy) of a viewport of the given
// size; false, with both points untouched, for a viewport without area.
bool ScreenToWorldRay(const cMatrix4& inverseViewProj, int32_t viewportWidth, int32_t viewportHeight,
                      cVector3& nearPoint, float sx, float sy, cVector3& farPoint);
// The point where the pixel's ray meets the plane y = height; farPoint receives the ray's direction
// (far - near). False when the ray runs parallel to the plane or meets it behind the near point.
bool ScreenToHeight(const cMatrix4& inverseViewProj, int32_t viewportWidth, int32_t viewportHeight, cVector3& out,
                    float sx, float sy, float height, cVector3& farPoint);

// A uniformly distributed direction of length 1 from the calling thread's random stream 1.
void RandomUnitVector(cVector3& out);
