#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

void ExpectMatrixNear(const cMatrix4& a, const cMatrix4& b, float tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << ", " << c;
}

void ExpectVectorNear(const cVector3& a, const cVector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Unit, mutually perpendicular rows with right = up x forward.
void ExpectOrthonormal(const cMatrix4& m) {
    const cVector3 r = m.Axis(0), u = m.Axis(1), f = m.Axis(2);
    EXPECT_NEAR(r.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(u.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(f.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(cVector3::Dot(r, u), 0.0f, 1e-5f);
    EXPECT_NEAR(cVector3::Dot(u, f), 0.0f, 1e-5f);
    EXPECT_NEAR(cVector3::Dot(f, r), 0.0f, 1e-5f);
    cVector3 cross;
    cVector3::Cross(cross, u, f);
    ExpectVectorNear(cross, r, 1e-5f);
}

cMatrix4 RandomMatrix(std::mt19937& rng) {
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    cMatrix4 m;
    for (auto& row : m.m)
        for (float& e : row)
            e = value(rng);
    return m;
}

cMatrix4 Placement(const cVector3& angles, const cVector3& position, const cVector3& scale = {1, 1, 1}) {
    cMatrix4 m;
    MatrixFromAngles(m, position, angles, scale);
    return m;
}

} // namespace

TEST(Matrix4, MultiplyMatchesTheDefinitionAndAllowsAliasing) {
    std::mt19937 rng(7);
    for (int n = 0; n < 20; ++n) {
        const cMatrix4 a = RandomMatrix(rng), b = RandomMatrix(rng);
        cMatrix4 expected;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += double{a.m[r][k]} * b.m[k][c];
                expected.m[r][c] = static_cast<float>(sum);
            }
        cMatrix4 product;
        a.Multiply(b, product);
        ExpectMatrixNear(product, expected, 1e-5f);
        cMatrix4 inPlace = a;
        inPlace.Multiply(b, inPlace);
        EXPECT_EQ(inPlace, product);
    }
}

TEST(Matrix4, RowVectorsApplyTheFirstFactorFirst) {
    // Translation first, then RotationY: the point is moved and the result turned about the origin.
    cMatrix4 translate;
    translate.SetTranslation({0, 0, 5});
    cMatrix4 rotate;
    MatrixRotationY(rotate, kHalfPi);
    cMatrix4 both;
    translate.Multiply(rotate, both);
    cVector3 p;
    cVector3{0, 0, 1}.Transform(both, p);
    ExpectVectorNear(p, {6, 0, 0}, 1e-5f); // (0, 0, 6) turned a quarter from +z toward +x

    // Each rotation turns its first following axis toward the second.
    cMatrix4 rx, rz;
    MatrixRotationX(rx, kHalfPi);
    MatrixRotationZ(rz, kHalfPi);
    TransformPoint(p, {0, 1, 0}, rx);
    ExpectVectorNear(p, {0, 0, 1}, 1e-6f);
    TransformPoint(p, {1, 0, 0}, rz);
    ExpectVectorNear(p, {0, 1, 0}, 1e-6f);

    // cVector4 keeps w: a direction (w = 0) ignores the translation.
    cVector4 dir;
    cVector4{0, 0, 1, 0}.Transform(both, dir);
    EXPECT_NEAR(dir.x, 1.0f, 1e-6f);
    EXPECT_NEAR(dir.z, 0.0f, 1e-6f);
    EXPECT_EQ(dir.w, 0.0f);
}

TEST(Matrix4, InversesUndoTheirSource) {
    std::mt19937 rng(11);
    // The general inverse against products, including sources that need row swaps.
    for (int n = 0; n < 20; ++n) {
        const cMatrix4 a = RandomMatrix(rng);
        cMatrix4 inverse, product;
        MatrixInverse(inverse, a);
        a.Multiply(inverse, product);
        ExpectMatrixNear(product, cMatrix4::Identity(), 1e-3f);
    }
    cMatrix4 permutation;
    permutation.SetRow(0, {0, 1, 0, 0});
    permutation.SetRow(1, {0, 0, 3, 0});
    permutation.SetRow(2, {2, 0, 0, 0});
    permutation.SetRow(3, {1, 2, 3, 1});
    cMatrix4 inverse, product;
    MatrixInverse(inverse, permutation);
    inverse.Multiply(permutation, product);
    ExpectMatrixNear(product, cMatrix4::Identity(), 1e-6f);

    // A singular source gives non-finite elements, no error.
    cMatrix4 singular = permutation;
    singular.SetRow(2, {0, 2, 0, 0});
    MatrixInverse(inverse, singular);
    bool finite = true;
    for (auto& row : inverse.m)
        for (float e : row)
            finite = finite && std::isfinite(e);
    EXPECT_FALSE(finite);

    // Affine and rotation inverses accept perpendicular axes of any length.
    const cMatrix4 scaled = Placement({0.3f, -0.7f, 1.1f}, {4, -5, 6}, {2, 0.5f, 3});
    MatrixInverseAffine(inverse, scaled);
    scaled.Multiply(inverse, product);
    ExpectMatrixNear(product, cMatrix4::Identity(), 1e-5f);
    cMatrix4 odd = scaled;
    odd.m[0][3] = 0.25f;
    MatrixInverseAffine(inverse, odd);
    EXPECT_EQ(inverse.m[0][3], 0.25f); // the fourth column is the source's
    MatrixInverseRotation(inverse, odd);
    EXPECT_EQ(inverse.m[0][3], 0.0f);
    EXPECT_EQ(inverse.m[3][3], 1.0f);

    const cMatrix4 rigid = Placement({2.0f, 0.4f, -0.2f}, {10, 20, 30});
    MatrixInverseRigid(inverse, rigid);
    rigid.Multiply(inverse, product);
    ExpectMatrixNear(product, cMatrix4::Identity(), 1e-5f);
    cMatrix4 aliased = rigid;
    MatrixInverseRigid(aliased, aliased);
    EXPECT_EQ(aliased, inverse);
}

TEST(Matrix4, LookAtBuildsALeftHandedView) {
    const cVector3 eye{1, 2, 3};
    cMatrix4 view;
    MatrixLookAt(view, eye, {11, 2, 3}, {0, 1, 0});
    cVector3 p;
    TransformPoint(p, {11, 2, 3}, view);
    ExpectVectorNear(p, {0, 0, 10}, 1e-5f); // the target lies ahead on +z
    TransformPoint(p, {1, 7, 3}, view);
    ExpectVectorNear(p, {0, 5, 0}, 1e-5f); // up stays up
    TransformPoint(p, {1, 2, 1}, view);
    ExpectVectorNear(p, {2, 0, 0}, 1e-5f); // looking along +x, -z world is to the right

    // Up along the view direction is nudged to (0.1, 1, 0) and still gives an orthonormal basis.
    MatrixLookAt(view, eye, {1, 12, 3}, {0, 1, 0});
    cMatrix4 axes; // the view's columns are the camera's axes
    for (int i = 0; i < 3; ++i)
        axes.SetAxis(i, {view.m[0][i], view.m[1][i], view.m[2][i]});
    ExpectOrthonormal(axes);
    ExpectVectorNear(axes.Axis(2), {0, 1, 0}, 1e-6f);
    ExpectVectorNear(axes.Axis(0), {0, 0, 1}, 1e-6f); // (0.1, 1, 0) x (0, 1, 0) normalised
}

TEST(Matrix4, ProjectionsMapDepthToZeroOne) {
    cMatrix4 proj;
    MatrixPerspectiveFov(proj, kHalfPi, 2.0f, 1.0f, 101.0f);
    EXPECT_NEAR(proj.m[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(proj.m[1][1], 1.0f, 1e-6f);
    EXPECT_EQ(proj.m[2][3], 1.0f);
    EXPECT_EQ(proj.m[3][3], 0.0f);
    for (float z : {1.0f, 101.0f}) {
        cVector4 clip;
        cVector4{0, 0, z, 1}.Transform(proj, clip);
        EXPECT_NEAR(clip.z / clip.w, z == 1.0f ? 0.0f : 1.0f, 1e-6f);
    }

    cMatrix4 ortho;
    MatrixOrthoOffCenter(ortho, -2, 6, -1, 3, 10, 20);
    cVector3 p;
    TransformPoint(p, {-2, -1, 10}, ortho);
    ExpectVectorNear(p, {-1, -1, 0}, 1e-6f);
    TransformPoint(p, {6, 3, 20}, ortho);
    ExpectVectorNear(p, {1, 1, 1}, 1e-6f);
}

TEST(Matrix4, AngleBuildersAndTheirReadBack) {
    // Heading turns forward from +z toward +x; a positive pitch raises it.
    const cMatrix4 m = Placement({kHalfPi / 2, 0.3f, 0}, {1, 2, 3});
    const cVector3 f = m.Axis(2);
    EXPECT_NEAR(f.x, f.z, 1e-6f);
    EXPECT_GT(f.x, 0.0f);
    EXPECT_NEAR(f.y, std::sin(0.3f), 1e-6f);
    ExpectVectorNear(m.Translation(), {1, 2, 3}, 0.0f);
    ExpectOrthonormal(m);

    const cVector3 anglesTable[] = {{0.5f, 0.3f, -0.2f},  {-2.5f, -1.2f, 2.9f},  {3.0f, 0.0f, 0.0f},
                                    {0.0f, 0.0f, 1.5f},   {1.0f, kHalfPi, 0.0f}, {1.0f, -kHalfPi, 0.0f},
                                    {0.3f, kHalfPi, 0.5f}};
    for (const cVector3& angles : anglesTable) {
        cVector3 back;
        MatrixToAngles(Placement(angles, {}, {2, 3, 4}), back);
        cMatrix4 rebuilt = Placement(back, {});
        ExpectMatrixNear(rebuilt, Placement(angles, {}), 2e-3f);
        if (std::fabs(angles.y) < 1.5f) ExpectVectorNear(back, angles, 1e-4f);
    }

    // The product builder lowers the forward row for a positive pitch.
    cMatrix4 srt;
    MatrixScaleRotateTranslate(srt, {4, 5, 6}, {0.7f, 0.3f, 0.2f}, {1, 1, 2});
    ExpectVectorNear(srt.Axis(2),
                     cVector3{std::sin(0.7f) * std::cos(0.3f), -std::sin(0.3f), std::cos(0.7f) * std::cos(0.3f)} * 2.0f,
                     1e-5f);
    ExpectVectorNear(srt.Translation(), {4, 5, 6}, 0.0f);

    cMatrix4 view, placement, product;
    MatrixViewFromAngles(view, {4, 5, 6}, {0.7f, 0.3f, 0.2f});
    MatrixScaleRotateTranslate(placement, {4, 5, 6}, {0.7f, 0.3f, 0.2f}, {1, 1, 1});
    placement.Multiply(view, product);
    ExpectMatrixNear(product, cMatrix4::Identity(), 1e-5f);
}

TEST(Matrix4, OrthonormalizeKeepsItsRow) {
    cMatrix4 skewed;
    skewed.SetAxis(0, {2.0f, 0.3f, -0.1f});
    skewed.SetAxis(1, {0.2f, 3.0f, 0.4f});
    skewed.SetAxis(2, {-0.3f, 0.1f, 0.5f});
    skewed.SetTranslation({7, 8, 9});
    struct Case {
        void (*fn)(cMatrix4&);
        int kept;
    };
    const Case cases[] = {{MatrixOrthonormalizeForward, 2},
                          {MatrixOrthonormalizeUp, 1},
                          {MatrixOrthonormalizeRight, 0},
                          {MatrixOrthonormalizeForwardRight, 2}};
    for (const Case& c : cases) {
        cMatrix4 m = skewed;
        c.fn(m);
        ExpectOrthonormal(m);
        cVector3 direction;
        Vec3NormalizeTo(direction, skewed.Axis(c.kept));
        ExpectVectorNear(m.Axis(c.kept), direction, 1e-6f);
        EXPECT_EQ(m.Translation(), skewed.Translation());
    }
    // ForwardRight rebuilds up from the right row: the right row's direction survives in the plane.
    cMatrix4 m = skewed;
    MatrixOrthonormalizeForwardRight(m);
    EXPECT_GT(cVector3::Dot(m.Axis(0), skewed.Axis(0)), 0.9f);

    // Up equal to forward: up is rebuilt from the right row.
    cMatrix4 degenerate;
    degenerate.SetAxis(0, {1, 0, 0});
    degenerate.SetAxis(1, {0, 0, 1});
    degenerate.SetAxis(2, {0, 0, 1});
    MatrixOrthonormalizeForward(degenerate);
    ExpectOrthonormal(degenerate);
    ExpectVectorNear(degenerate.Axis(1), {0, 1, 0}, 1e-6f);
}

TEST(Matrix4, RotationsAboutAxes) {
    // On the axis the point stays; off it, the turn agrees with the axis rotation matrices.
    cVector3 p;
    RotatePointAboutAxis(p, {0, 3, 0}, {0, 1, 0}, 1.0f);
    EXPECT_EQ(p, (cVector3{0, 3, 0}));
    const cVector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void (*builders[])(cMatrix4&, float) = {MatrixRotationX, MatrixRotationY, MatrixRotationZ};
    for (int i = 0; i < 3; ++i) {
        cMatrix4 r;
        builders[i](r, 0.8f);
        cVector3 expected;
        TransformPoint(expected, {1, 2, 3}, r);
        RotatePointAboutAxis(p, {1, 2, 3}, axes[i], 0.8f);
        ExpectVectorNear(p, expected, 1e-5f);
    }

    const cMatrix4 source = Placement({0.4f, 0.2f, 0.1f}, {5, 6, 7});
    cMatrix4 turnY;
    MatrixRotationY(turnY, 0.6f);
    cMatrix4 expected;
    source.Multiply(turnY, expected);

    cMatrix4 out; // identity translation: left as it was
    MatrixRotateAboutAxis(out, source, {0, 1, 0}, 0.6f);
    for (int i = 0; i < 3; ++i)
        ExpectVectorNear(out.Axis(i), expected.Axis(i), 1e-5f);
    EXPECT_EQ(out.Translation(), (cVector3{}));

    MatrixRotateAboutPivot(out, source, {5, 0, 0}, {0, 1, 0}, 0.6f);
    for (int i = 0; i < 3; ++i)
        ExpectVectorNear(out.Axis(i), expected.Axis(i), 1e-5f);
    cVector3 offset;
    TransformPoint(offset, {0, 6, 7}, turnY);
    ExpectVectorNear(out.Translation(), offset + cVector3{5, 0, 0}, 1e-5f);

    // An angular velocity (0, 2, 0) over 0.3 s turns by 0.6 about y, the opposite way of the matrix
    // above; the translation stays.
    cMatrix4 turnBack;
    MatrixRotationY(turnBack, -0.6f);
    source.Multiply(turnBack, expected);
    MatrixRotateAxisAngle(out, source, {0, 2, 0}, 0.3f);
    for (int i = 0; i < 3; ++i)
        ExpectVectorNear(out.Axis(i), expected.Axis(i), 1e-5f);
    EXPECT_EQ(out.Row(3), source.Row(3));
    ExpectOrthonormal(out);

    // A vanishing angular velocity leaves the orientation as it is.
    MatrixRotateAxisAngle(out, source, {0, 1e-9f, 0}, 5.0f);
    EXPECT_EQ(out, source);
}
