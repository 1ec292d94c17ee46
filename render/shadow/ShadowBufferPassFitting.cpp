// The fitting of the shadow-buffer pass's split cameras.
//
// A split is a slice [n, f] of the view camera's frustum. Its casters are drawn through a
// perspective shadow map: the slice is taken into the post-perspective space of a virtual camera
// slid back behind the view camera (so that the slice's near end is not magnified without limit),
// and the light's camera is set up there; a light nearly parallel to the virtual near plane falls
// back to an orthographic light projection. Receivers compare a linear depth along the light
// (depthRow: 0 at the slice's nearest corner, 1 at its farthest), which is independent of that
// projection.
//
// Degenerate inputs (the slice or box without extent along or across the light, the view exactly
// parallel to the light) would divide by zero; such a fit is skipped, its matrices stay at identity.
#include "render/shadow/ShadowBufferPass.h"

#include "render/Viewport.h"
#include "scene/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this sine the view is taken as parallel to the light: the largest finite slide.
constexpr float kMinSine = 1e-6f;
// A light this close to the virtual camera's near plane (|w|) takes the orthographic projection.
constexpr float kOrthographicW = 0.001f;
constexpr float kLightDistance = 10000.0f;
constexpr float kSlideEpsilon = 0.0001f;
constexpr float kOrthographicDepthMargin = 30.0f;

bool Finite(const cMatrix4& m) {
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

cMatrix4 Product(const cMatrix4& a, const cMatrix4& b) {
    cMatrix4 r;
    a.Multiply(b, r);
    return r;
}

// (x, y, z, 1) times the matrix, divided by the resulting w.
cVector3 TransformDivide(const cVector3& p, const cMatrix4& m) {
    cVector4 out;
    cVector4{p.x, p.y, p.z, 1.0f}.Transform(m, out);
    return {out.x / out.w, out.y / out.w, out.z / out.w};
}

struct sExtent {
    cVector3 min{1e10f, 1e10f, 1e10f};
    cVector3 max{-1e10f, -1e10f, -1e10f};
    void Add(const cVector3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // Every axis has a positive, finite extent.
    bool Solid() const {
        const cVector3 size = max - min;
        return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f && std::isfinite(size.x) && std::isfinite(size.y) &&
               std::isfinite(size.z);
    }
};

// Identity with a linear map of light-view z from [zmin, zmax] onto [0, 1].
cMatrix4 DepthScale(float zmin, float zmax) {
    cMatrix4 z;
    z.m[2][2] = 1.0f / (zmax - zmin);
    z.m[3][2] = zmin / (zmin - zmax);
    return z;
}

cMatrix4 MirrorX() {
    cMatrix4 f;
    f.m[0][0] = -1.0f;
    return f;
}

cVector3 Mean(const cVector3* points, int count) {
    cVector3 sum{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        sum = sum + points[i];
    return sum * (1.0f / static_cast<float>(count));
}

} // namespace

cShadowBufferPass::sSlide cShadowBufferPass::SlideBack(float n, float f, float factor, float sine) {
    const float q = factor / std::max(sine, kMinSine);
    sSlide result;
    if (q >= f / (f - n)) result.slide = (f - n) * q - f + kSlideEpsilon;
    result.nearDistance = n + result.slide;
    result.farDistance = f + result.slide;
    return result;
}

bool cShadowBufferPass::FitSplitCamera(float n, float f, int32_t split) {
    if (split < 0 || split >= kSplits) return false;
    viewProj[split].SetIdentity();
    texMatrix[split].SetIdentity();
    depthMatrix[split].SetIdentity();
    if (!viewCamera || !(f > n) || !(n > 0.0f)) return false;
    const cMatrix4 V = viewCamera->GetViewMatrix();
    const cMatrix4& world = viewCamera->WorldMatrix();

    // 1-3: the slice's corners in view space and in the world, and its middle.
    const float tH = std::tan(viewCamera->GetHorizontalFov() * 0.5f);
    const float tV = std::tan(viewCamera->GetFov() * 0.5f);
    const cVector3 viewCorners[8] = {{-tH * n, -tV * n, n}, {tH * n, -tV * n, n},  {tH * n, tV * n, n},
                                     {-tH * n, tV * n, n},  {-tH * f, -tV * f, f}, {tH * f, -tV * f, f},
                                     {tH * f, tV * f, f},   {-tH * f, tV * f, f}};
    cVector3 worldCorners[8];
    for (int i = 0; i < 8; ++i)
        TransformPoint(worldCorners[i], viewCorners[i], world);
    const cVector3 mid = (Mean(worldCorners, 4) + Mean(worldCorners + 4, 4)) * 0.5f;

    // 4-6: the light's view and the linear depth across the slice.
    const cVector3 lightUp =
        std::fabs(lightDir.y) > std::fabs(lightDir.x) ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{0.0f, 1.0f, 0.0f};
    cMatrix4 Lv;
    MatrixLookAt(Lv, mid + lightDir * kLightDistance, mid, lightUp);
    float zmin = 1e10f, zmax = -1e10f;
    for (const cVector3& corner : worldCorners) {
        cVector3 p;
        TransformPoint(p, corner, Lv);
        zmin = std::min(zmin, p.z);
        zmax = std::max(zmax, p.z);
    }
    if (!(zmax - zmin > 0.0f) || !std::isfinite(zmax - zmin)) return false;
    const cMatrix4 depth = Product(Lv, DepthScale(zmin, zmax));

    // 7-9: the virtual camera slid back by N along the view axis, and its projection.
    const float c = cVector3::Dot(world.Axis(2), lightDir * -1.0f);
    const sSlide slid = SlideBack(n, f, slideFactor, std::sqrt(std::max(0.0f, 1.0f - c * c)));
    const float nv = slid.nearDistance;
    const float fv = slid.farDistance;
    cMatrix4 T;
    T.m[3][2] = slid.slide;
    cMatrix4 Pv;
    Pv.m[0][0] = 2.0f * nv / (viewCorners[1].x - viewCorners[0].x);
    Pv.m[1][1] = 2.0f * nv / (viewCorners[2].y - viewCorners[1].y);
    Pv.m[2][2] = fv / (fv - nv);
    Pv.m[2][3] = 1.0f;
    Pv.m[3][2] = nv * fv / (nv - fv);
    Pv.m[3][3] = 0.0f;
    const cMatrix4 PP = Product(T, Pv);

    // 10: the light in post-perspective space.
    cVector3 d;
    Vec3NormalizeTo(d, {cVector3::Dot(lightDir, {V.m[0][0], V.m[1][0], V.m[2][0]}),
                        cVector3::Dot(lightDir, {V.m[0][1], V.m[1][1], V.m[2][1]}),
                        cVector3::Dot(lightDir, {V.m[0][2], V.m[1][2], V.m[2][2]})});
    cVector4 light4;
    cVector4{d.x, d.y, d.z, 0.0f}.Transform(Pv, light4);
    const bool behind = light4.w < 0.0f;
    bool ortho = false;
    // A light exactly in the virtual near plane: taken just in front of it (the orthographic case).
    const float w = light4.w == 0.0f ? 1e-6f : light4.w;
    const cVector3 e{light4.x / w, light4.y / w, light4.z / w};

    cMatrix4 Lpp;
    cMatrix4 P;
    if (std::fabs(w) <= kOrthographicW) {
        // 11: orthographic, with room in depth for casters outside the slice.
        ortho = true;
        const cVector3 up = std::fabs(e.y) > std::fabs(e.x) ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{0.0f, 1.0f, 0.0f};
        MatrixLookAt(Lpp, e, {0.0f, 0.0f, 0.5f}, up);
        const cMatrix4 toLight = Product(PP, Lpp);
        sExtent extent;
        for (const cVector3& corner : viewCorners)
            extent.Add(TransformDivide(corner, toLight));
        if (!extent.Solid()) return false;
        MatrixOrthoOffCenter(P, extent.min.x, extent.max.x, extent.min.y, extent.max.y,
                             extent.min.z - kOrthographicDepthMargin, extent.max.z + kOrthographicDepthMargin);
    } else {
        // 12: perspective, the light's frustum around the post-perspective slice.
        cVector3 post[8];
        sExtent box;
        for (int i = 0; i < 8; ++i) {
            post[i] = TransformDivide(viewCorners[i], PP);
            box.Add(post[i]);
        }
        const cVector3 centre = (box.min + box.max) * 0.5f;
        cVector3 up;
        Vec3NormalizeTo(up, Mean(post + 4, 4) - Mean(post, 4));
        MatrixLookAt(Lpp, e, centre, up);
        float minZ = 1e10f, maxZ = -1e10f, A = -1e10f, B = -1e10f;
        for (const cVector3& p : post) {
            const cVector3 l = TransformDivide(p, Lpp);
            minZ = std::min(minZ, l.z);
            maxZ = std::max(maxZ, l.z);
            A = std::max(A, std::fabs(l.x / l.z));
            B = std::max(B, std::fabs(l.y / l.z));
        }
        float np, fp;
        if (behind) {
            np = -std::max(minZ, 0.001f);
            fp = minZ;
        } else {
            np = std::max(0.6f * minZ, 0.001f);
            fp = maxZ;
        }
        if (!(A > 0.0f) || !(B > 0.0f) || fp == np) return false;
        P = cMatrix4{};
        P.m[0][0] = 1.0f / A;
        P.m[1][1] = 1.0f / B;
        P.m[2][2] = fp / (fp - np);
        P.m[2][3] = 1.0f;
        P.m[3][2] = -np * fp / (fp - np);
        P.m[3][3] = 0.0f;
    }
    // 13: mirrored in x unless the light is behind, so the light camera's winding matches.
    if (!behind) P = Product(P, MirrorX());

    // 14-16: the split's matrices and camera, committed only when all of them are finite.
    const cMatrix4 projection = Product(Product(Product(T, Pv), Lpp), P);
    const cMatrix4 combined = Product(V, projection);
    cMatrix4 tex = Product(combined, viewportBias[split]);
    for (int32_t r = 0; r < 4; ++r)
        tex.m[r][2] = depth.m[r][2];
    if (!Finite(depth) || !Finite(projection) || !Finite(combined) || !Finite(tex)) return false;

    depthMatrix[split] = depth;
    for (int32_t r = 0; r < 4; ++r)
        depthRow[split][r] = depth.m[r][2];
    lightBehind[split] = behind ? 1 : 0;
    orthographic[split] = ortho ? 1 : 0;
    viewProj[split] = combined;
    texMatrix[split] = tex;
    cCamera* cam = camera[split];
    cam->SetShaderVector(depthRow[split]);
    cam->SetViewMatrix(V);
    cam->SetProjectionMatrix(projection);
    cam->SetFadeDistance(clipDistance);
    return true;
}

bool cShadowBufferPass::FitBox(cCamera* view, const cVector3& boxMin, const cVector3& boxMax) {
    static constexpr float kBoxSplitFar[kSplits] = {100.0f, 200.0f, 300.0f, 400.0f};
    for (int32_t i = 0; i < kSplits; ++i)
        splitFar[i] = kBoxSplitFar[i];
    viewProj[0].SetIdentity();
    texMatrix[0].SetIdentity();
    if (!view) return false;
    lightDir = SteepenedLightDirection(light);

    const cVector3 at = view->WorldMatrix().Translation();
    cMatrix4 Lv;
    MatrixLookAt(Lv, at + lightDir * kLightDistance, at, {0.0f, 1.0f, 0.0f});
    sExtent extent;
    for (int i = 0; i < 8; ++i) {
        const cVector3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                              (i & 4) ? boxMax.z : boxMin.z};
        cVector3 p;
        TransformPoint(p, corner, Lv);
        extent.Add(p);
    }
    // A box without extent in the light's view (a cockpit of radius 0) has no projection.
    if (!extent.Solid() || !Finite(Lv)) return false;
    cMatrix4 ortho;
    MatrixOrthoOffCenter(ortho, extent.min.x, extent.max.x, extent.min.y, extent.max.y, extent.min.z, extent.max.z);
    const cMatrix4 depth = Product(Lv, DepthScale(extent.min.z, extent.max.z));

    cCamera* cam = camera[0];
    cam->SetViewMatrix(Lv);
    cam->SetProjectionMatrix(Product(ortho, MirrorX()));
    depthMatrix[0] = depth;
    for (int32_t r = 0; r < 4; ++r)
        depthRow[0][r] = depth.m[r][2];
    viewProj[0] = cam->GetViewProjMatrix();
    texMatrix[0] = Product(viewProj[0], viewportBias[0]);
    for (int32_t r = 0; r < 4; ++r)
        texMatrix[0].m[r][2] = depthRow[0][r];
    cam->SetShaderVector(depthRow[0]);
    return true;
}
