#include "physics/geometry/Conversions.h"
#include "physics/geometry/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

} // namespace

TEST(MatrixConversions, TransformsAndEngineMatrices) {
    Dyn::Matrix34 t;
    t.rotation.r0 = {0.0f, 1.0f, 0.0f};
    t.rotation.r1 = {-1.0f, 0.0f, 0.0f};
    t.translation = {1.5f, -2.0f, 3.25f};
    const cMatrix4 m = Dyn::ToMatrix44(t);
    EXPECT_EQ(m.m[1][0], -1.0f);
    EXPECT_EQ(m.m[3][2], 3.25f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    const Dyn::Matrix34 back = Dyn::FromMatrix44(m);
    EXPECT_EQ(std::memcmp(&back, &t, sizeof(t)), 0);
    // The fourth column does not come back.
    cMatrix4 odd = m;
    odd.m[0][3] = 5.0f;
    EXPECT_EQ(Dyn::ToMatrix44(Dyn::FromMatrix44(odd)).m[0][3], 0.0f);
}

TEST(MatrixConversions, YawPitchRoll) {
    const Dyn::Matrix33 identity = Dyn::FromYawPitchRoll(0, 0, 0);
    EXPECT_FLOAT_EQ(identity.r0.x, 1.0f);
    EXPECT_FLOAT_EQ(identity.r1.y, 1.0f);
    EXPECT_FLOAT_EQ(identity.r2.z, 1.0f);
    EXPECT_FLOAT_EQ(identity.r0.y, 0.0f);
    EXPECT_NEAR(Dyn::FromYawPitchRoll(kPi / 2, 0, 0).r2.y, -1.0f, 1e-6f);

    float pitch, yaw, roll;
    Dyn::ToYawPitchRoll(Dyn::FromYawPitchRoll(0.3f, -1.2f, 2.0f), pitch, yaw, roll);
    EXPECT_NEAR(pitch, 0.3f, 1e-5f);
    EXPECT_NEAR(yaw, -1.2f, 1e-5f);
    EXPECT_NEAR(roll, 2.0f, 1e-5f);
    // At the pole the roll folds into the yaw.
    Dyn::ToYawPitchRoll(Dyn::FromYawPitchRoll(kPi / 2, 0.5f, 0.0f), pitch, yaw, roll);
    EXPECT_EQ(roll, 0.0f);
    EXPECT_NEAR(pitch, kPi / 2, 1e-3f);
    EXPECT_NEAR(yaw, 0.5f, 1e-3f);
    // A sine rounded past 1 still gives a pitch.
    Dyn::Matrix33 past;
    past.r2 = {0.0f, -1.0000001f, 0.0f};
    Dyn::ToYawPitchRoll(past, pitch, yaw, roll);
    EXPECT_TRUE(std::isfinite(pitch));
    EXPECT_NEAR(pitch, kPi / 2, 1e-5f);
}

// For a row vector the rotation turns by roll about z first, then by pitch about x, then by yaw
// about y: it is the product of the three single turns in that order.
TEST(MatrixConversions, YawPitchRollIsRollThenPitchThenYaw) {
    const auto single = [](int axis, float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        Dyn::Matrix33 m;
        if (axis == 0) {
            m.r1 = {0, c, s};
            m.r2 = {0, -s, c};
        } else if (axis == 1) {
            m.r0 = {c, 0, -s};
            m.r2 = {s, 0, c};
        } else {
            m.r0 = {c, s, 0};
            m.r1 = {-s, c, 0};
        }
        return m;
    };
    const float angles[][3] = {
        {0.3f, -1.2f, 2.0f}, {-0.7f, 2.5f, 0.4f}, {kPi / 2, 0, 0}, {0, kPi / 2, 0}, {0, 0, kPi / 2}};
    for (const auto& a : angles) {
        const Dyn::Matrix33 made = Dyn::FromYawPitchRoll(a[0], a[1], a[2]);
        const Dyn::Matrix33 product = Dyn::Multiply(Dyn::Multiply(single(2, a[2]), single(0, a[0])), single(1, a[1]));
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(made[r][k], product[r][k], 1e-6f) << a[0] << " " << a[1] << " " << a[2] << " row " << r;
    }
    // A quarter yaw carries x to -z, as a quarter turn about y does.
    const Dyn::Matrix33 yawed = Dyn::FromYawPitchRoll(0, kPi / 2, 0);
    EXPECT_NEAR(yawed.r0.z, -1.0f, 1e-6f);
    EXPECT_NEAR(yawed.r2.x, 1.0f, 1e-6f);
}

TEST(Polygon2D, Predicates) {
    EXPECT_TRUE(Dyn::IsCounterClockwise2D({0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(Dyn::IsCounterClockwise2D({0, 0}, {0, 1}, {1, 0}));
    EXPECT_FALSE(Dyn::IsCounterClockwise2D({0, 0}, {1, 1}, {2, 2}));
    float wb, wc, wa;
    Dyn::Barycentric2D({0, 0}, {1, 0}, {0, 1}, {0.25f, 0.25f}, wb, wc, wa);
    EXPECT_FLOAT_EQ(wb, 0.25f);
    EXPECT_FLOAT_EQ(wc, 0.25f);
    EXPECT_FLOAT_EQ(wa, 0.5f);
    // The border counts as inside.
    EXPECT_TRUE(Dyn::InTriangle2D({0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}));
    EXPECT_FALSE(Dyn::InTriangle2D({0, 0}, {1, 0}, {0, 1}, {0.6f, 0.5f}));

    const Dyn::Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Dyn::PolygonDecomposition ring(square, 4);
    ring.InitRing();
    const int32_t previous[] = {3, 0, 1, 2}, next[] = {1, 2, 3, 0};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ring.Previous()[i], previous[i]);
        EXPECT_EQ(ring.Next()[i], next[i]);
    }
}

TEST(Polygon2D, EarClippingAndConvexPieces) {
    const Dyn::Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Dyn::Array<Dyn::IndexPair> diagonals;
    Dyn::EarClipPolygon(diagonals, square, 4);
    ASSERT_EQ(diagonals.Count(), 1u);
    // Corner 0 is the first ear: the cut joins its neighbours 3 and 1.
    EXPECT_EQ(diagonals[0].first, 3);
    EXPECT_EQ(diagonals[0].second, 1);

    // An L of six corners: n - 3 diagonals, and two convex pieces with one cut.
    const Dyn::Vec2 l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    diagonals.Clear();
    Dyn::EarClipPolygon(diagonals, l, 6);
    // Corner 0's triangle holds the inner corner (1, 1) on its border, so corner 1 is the first
    // ear; then 2 and 3 go: every cut starts at corner 0.
    ASSERT_EQ(diagonals.Count(), 3u);
    const int32_t fans[3][2] = {{0, 2}, {0, 3}, {0, 4}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(diagonals[i].first, fans[i][0]) << i;
        EXPECT_EQ(diagonals[i].second, fans[i][1]) << i;
    }
    // The first piece grows from the ear (0, 1, 2) forwards to 3 (backwards to 5 would hold
    // (1, 1)); 4 would fold it, so it is cut along (0, 3). The rest, (0, 3, 4), grows backwards
    // to 5.
    const Dyn::PolygonDecomposition pieces(l, 6);
    ASSERT_EQ(pieces.PieceCount(), 2);
    ASSERT_EQ(pieces.Diagonals().Count(), 1u);
    EXPECT_EQ(pieces.GetPair(0).first, 0);
    EXPECT_EQ(pieces.GetPair(0).second, 3);
    const std::vector<int32_t> expectedPieces[2] = {{0, 1, 2, 3}, {5, 0, 3, 4}};
    for (int32_t p = 0; p < 2; ++p) {
        const Dyn::Array<int32_t>& piece = pieces.Piece(p);
        ASSERT_EQ(piece.Count(), expectedPieces[p].size()) << p;
        for (uint32_t k = 0; k < piece.Count(); ++k)
            EXPECT_EQ(piece[k], expectedPieces[p][k]) << p << " " << k;
    }
    uint32_t corners = 0;
    for (int32_t p = 0; p < pieces.PieceCount(); ++p) {
        const Dyn::Array<int32_t>& piece = pieces.Piece(p);
        corners += piece.Count();
        // Every corner of a piece turns left.
        for (uint32_t k = 0; k < piece.Count(); ++k)
            EXPECT_TRUE(Dyn::IsCounterClockwise2D(l[piece[k]], l[piece[(k + 1) % piece.Count()]],
                                                  l[piece[(k + 2) % piece.Count()]]));
    }
    // The cut's two ends belong to both pieces.
    EXPECT_EQ(corners, 8u);
    Dyn::Array<Dyn::IndexPair> copied;
    pieces.CopyPairList(copied);
    EXPECT_EQ(copied.Count(), 1u);
    EXPECT_EQ(pieces.GetPair(0).first, copied[0].first);

    // A convex hexagon is one piece without cuts.
    std::vector<Dyn::Vec2> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({std::cos(static_cast<float>(i)), std::sin(static_cast<float>(i))});
    const Dyn::PolygonDecomposition convex(hexagon.data(), 6);
    ASSERT_EQ(convex.PieceCount(), 1);
    EXPECT_EQ(convex.Piece(0).Count(), 6u);
    EXPECT_EQ(convex.Diagonals().Count(), 0u);
    Dyn::Array<int32_t> indices;
    convex.CopyIndexList(0, indices);
    EXPECT_EQ(indices.Count(), 6u);
    convex.CopyIndexList(1, indices);
    EXPECT_EQ(indices.Count(), 0u);

    // A vertex on the border of a candidate ear blocks it: the square's diagonal (3, 1) would run
    // through the extra point, so the clipper cuts elsewhere.
    const Dyn::Vec2 notched[] = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}};
    diagonals.Clear();
    Dyn::EarClipPolygon(diagonals, notched, 5);
    EXPECT_EQ(diagonals.Count(), 2u);

    // Clockwise input ends with nothing.
    const Dyn::Vec2 clockwise[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, -0.5f}};
    diagonals.Clear();
    Dyn::EarClipPolygon(diagonals, clockwise, 5);
    EXPECT_EQ(diagonals.Count(), 0u);
    const Dyn::PolygonDecomposition none(clockwise, 5);
    EXPECT_EQ(none.PieceCount(), 0);
}
