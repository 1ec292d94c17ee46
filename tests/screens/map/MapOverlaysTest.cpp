// The map's range and zone overlays: the disc and sector meshes, a range drawn as an outer ring
// 5000 x w wider than the range and an inner one of the range itself (w by the smooth zoom), the
// border sector widened about its axis, every sector a copy of the first, the zone quad's radii and
// the command building's quad only while the pointer is near, and the pools shown by their use.
#include "screens/map/Map.h"
#include "screens/map/MapOverlayShapes.h"

#include "core/math/Scalar.h"
#include "render/Material.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/ModelFiles.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/classes/ShipClass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int32_t PriorityOf(c3dObject* object) {
    return object->GetMesh()->GetSubset(0)->GetMaterial()->GetPriority();
}

// A map with its scene on the scripted renderer, over a 7000 x 5000 playfield round the origin.
struct sMapWithScene {
    sMapWithScene() {
        map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
        map.EnsureScene();
    }
    cModelFolder files;
    GIMap map;
};

} // namespace

TEST(MapOverlayShapesTest, DiscsAndSectorsAreFansOfSeventyTwoTriangles) {
    const std::vector<float> disc = map_overlay::CircleRim(5000.0f);
    ASSERT_EQ(disc.size(), 144u);
    // Every 5 degrees from +z round through +x.
    EXPECT_NEAR(disc[0], 0.0f, 1e-3f);
    EXPECT_NEAR(disc[1], 5000.0f, 1e-3f);
    EXPECT_NEAR(disc[36], 5000.0f, 1e-2f) << "point 18 at 90 degrees";
    EXPECT_NEAR(disc[37], 0.0f, 1e-2f);
    const std::vector<float> cone = map_overlay::ConeRim(5000.0f, kPi / 2.0f);
    ASSERT_EQ(cone.size(), 146u);
    // Centred on +z: from 45 degrees right of it to 45 degrees left.
    EXPECT_NEAR(cone[0], 5000.0f * std::cos(kPi / 4.0f), 1e-2f);
    EXPECT_NEAR(cone[1], 5000.0f * std::sin(kPi / 4.0f), 1e-2f);
    EXPECT_NEAR(cone[72], 0.0f, 1e-2f) << "the middle point on the axis";
    EXPECT_NEAR(cone[73], 5000.0f, 1e-2f);
    EXPECT_NEAR(cone[144], -5000.0f * std::cos(kPi / 4.0f), 1e-2f);
    const std::vector<uint16_t> closed = map_overlay::FanIndices(72, true);
    const std::vector<uint16_t> open = map_overlay::FanIndices(73, false);
    ASSERT_EQ(closed.size(), 216u);
    ASSERT_EQ(open.size(), 216u);
    EXPECT_EQ((std::vector<uint16_t>(closed.end() - 3, closed.end())), (std::vector<uint16_t>{0, 72, 1}));
    EXPECT_EQ((std::vector<uint16_t>(open.end() - 3, open.end())), (std::vector<uint16_t>{0, 72, 73}));
}

TEST(MapOverlaysTest, ARangesOuterRingIsFiveThousandWWiderAndTheInnerOneIsTheRange) {
    sMapWithScene scene;
    GIMap& map = scene.map;
    ASSERT_NE(map.GetScene(), nullptr);
    cRefPtr<MShipClass> cls;
    cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
    MDestroyerShip ship;
    ship.SetVehicleClass(cls.Get());
    ship.SetLocalPosition(cVector3{100.0f, 0.0f, 200.0f});
    ship.artilleryRange = 2000.0f;
    ship.antiAirRangeSquared = 0.0f;
    struct sCase {
        float smoothZoom;
        float outerRadius;
    };
    // w = 0.02 at the widest level, 0.0025 at the closest.
    for (const sCase c : {sCase{1.0f, 2100.0f}, sCase{4.0f, 2012.5f}, sCase{2.5f, 2037.5f}}) {
        map.smoothZoom = c.smoothZoom;
        map.BeginOverlays();
        map.DrawUnitOverlay(&ship, false);
        map.EndOverlays();
        ASSERT_EQ(map.CirclesUsed(), 2) << c.smoothZoom;
        c3dObject* outer = map.CirclePool()[0];
        c3dObject* inner = map.CirclePool()[1];
        EXPECT_NEAR(outer->GetWorldMatrix().m[0][0] * 5000.0f, c.outerRadius, 0.01f) << c.smoothZoom;
        EXPECT_NEAR(outer->GetWorldMatrix().m[2][2] * 5000.0f, c.outerRadius, 0.01f);
        EXPECT_NEAR(inner->GetWorldMatrix().m[0][0] * 5000.0f, 2000.0f, 0.01f);
        EXPECT_FLOAT_EQ(outer->GetWorldMatrix().m[1][1], 1.0f);
        // Centred on the unit; the artillery's pair at priorities 11 and 13, ten apart in height.
        EXPECT_NEAR(outer->GetWorldMatrix().m[3][0], 100.0f, 1e-3f);
        EXPECT_NEAR(outer->GetWorldMatrix().m[3][2], 200.0f, 1e-3f);
        EXPECT_NEAR(outer->GetWorldMatrix().m[3][1], 3110.0f, 1e-3f);
        EXPECT_NEAR(inner->GetWorldMatrix().m[3][1], 3130.0f, 1e-3f);
        EXPECT_EQ(PriorityOf(outer), 11);
        EXPECT_EQ(PriorityOf(inner), 13);
    }
    // The pool is reused: two discs made once, a third range adds only what it needs.
    EXPECT_EQ(map.CirclePool().size(), 2u);
    ship.antiAirRangeSquared = 900.0f * 900.0f;
    map.BeginOverlays();
    map.DrawUnitOverlay(&ship, false);
    map.EndOverlays();
    ASSERT_EQ(map.CirclesUsed(), 4);
    EXPECT_EQ(PriorityOf(map.CirclePool()[0]), 3) << "the anti-aircraft pair first";
    EXPECT_EQ(PriorityOf(map.CirclePool()[1]), 5);
    EXPECT_NEAR(map.CirclePool()[1]->GetWorldMatrix().m[0][0] * 5000.0f, 900.0f, 0.01f);
    // A frame without the ship hides every disc; zones-only draws no ranges.
    map.BeginOverlays();
    map.DrawUnitOverlay(&ship, true);
    map.EndOverlays();
    EXPECT_EQ(map.CirclesUsed(), 0);
    for (c3dObject* disc : map.CirclePool())
        EXPECT_FLOAT_EQ(disc->GetDissolve(), 0.0f);
    // The environment's multiplier widens every range.
    map.rangeMultiplier = 1.5f;
    ship.antiAirRangeSquared = 0.0f;
    map.smoothZoom = 1.0f;
    map.BeginOverlays();
    map.DrawUnitOverlay(&ship, false);
    map.EndOverlays();
    EXPECT_NEAR(map.CirclePool()[1]->GetWorldMatrix().m[0][0] * 5000.0f, 3000.0f, 0.01f);
    EXPECT_FLOAT_EQ(map.CirclePool()[1]->GetDissolve(), 1.0f);
    EXPECT_FLOAT_EQ(map.CirclePool()[2]->GetDissolve(), 0.0f);
}

TEST(MapOverlaysTest, TheBorderSectorIsWidenedAboutItsAxisAndEverySectorKeepsTheFirstAngle) {
    sMapWithScene scene;
    GIMap& map = scene.map;
    cMatrix4 placement;
    placement.SetTranslation({100.0f, 0.0f, 200.0f});
    map.BeginOverlays();
    map.AddRangeCone(placement, 0.0f, 0.42f, 0.02f, 0.02f, kPi / 2.0f, 11);
    map.AddRangeCone(placement, kPi / 2.0f, 0.4f, 0.0f, 0.0f, kPi / 3.0f, 13);
    map.EndOverlays();
    ASSERT_EQ(map.ConesUsed(), 2);
    // g = 0.02 x 250000 = 5000 and k = 6 x 0.02 + 1 = 1.12: the apex moves to -(5000 x 1.12 - 5000)
    // along the axis, times the scale, and the sector stands 3110 up.
    const cMatrix4& border = map.ConePool()[0]->GetWorldMatrix();
    EXPECT_NEAR(border.m[0][0], 1.12f * 0.42f, 1e-5f);
    EXPECT_NEAR(border.m[3][0], 100.0f, 1e-3f);
    EXPECT_NEAR(border.m[3][1], 3110.0f, 1e-3f);
    EXPECT_NEAR(border.m[3][2], 200.0f - 600.0f * 0.42f, 1e-2f);
    EXPECT_EQ(PriorityOf(map.ConePool()[0]), 11);
    // The second sector turned by a quarter: RotationY(-heading) carries +z onto -x.
    const cMatrix4& inner = map.ConePool()[1]->GetWorldMatrix();
    EXPECT_NEAR(inner.m[2][0], -0.4f, 1e-5f);
    EXPECT_NEAR(inner.m[2][2], 0.0f, 1e-5f);
    EXPECT_NEAR(inner.m[3][1], 3130.0f, 1e-3f);
    // A copy of the first: its rim is the first request's (the same vertices).
    EXPECT_EQ(map.ConePool()[1]->GetMesh()->GetVertexStream(0), map.ConePool()[0]->GetMesh()->GetVertexStream(0));
    EXPECT_EQ(PriorityOf(map.ConePool()[1]), 13);
    EXPECT_EQ(PriorityOf(map.ConePool()[0]), 11) << "each copy has a material of its own";
}

TEST(MapOverlaysTest, ACommandBuildingsZoneQuadShowsOnlyWhileTheCursorIsWithinItsLandingRangeAndThreeHundred) {
    sMapWithScene scene;
    GIMap& map = scene.map;
    cRefPtr<MCommandBuildingClass> cls;
    cls.Attach(new MCommandBuildingClass);
    MCommandBuilding building;
    building.SetVehicleClass(cls.Get());
    building.landingRange = 600;
    building.captureRange = 400;
    map.smoothZoom = 1.0f;
    // The pointer stays in the middle without a GUI: the cursor is the map's centre (0, 0).
    for (const auto& [x, shown] : {std::pair{850.0f, true}, std::pair{950.0f, false}}) {
        building.SetLocalPosition(cVector3{x, 0.0f, 0.0f});
        map.BeginOverlays();
        map.DrawUnitOverlay(&building, true);
        map.EndOverlays();
        EXPECT_EQ(map.ZoneQuadsUsed(), shown ? 1 : 0) << x;
        EXPECT_EQ(map.CirclesUsed(), 0) << "zones only";
    }
    ASSERT_EQ(map.ZoneQuadPool().size(), 1u);
    const GIMap::sZoneQuad& quad = *map.ZoneQuadPool()[0];
    // w x 5000 = 100 at the widest level.
    EXPECT_FLOAT_EQ(quad.landRadiusSquared, 600.0f * 600.0f);
    EXPECT_FLOAT_EQ(quad.landOuterRadiusSquared, 700.0f * 700.0f);
    EXPECT_FLOAT_EQ(quad.captureRadiusSquared, 400.0f * 400.0f);
    EXPECT_FLOAT_EQ(quad.captureOuterRadiusSquared, 500.0f * 500.0f);
    EXPECT_FLOAT_EQ(quad.position[0], 850.0f);
    const cMatrix4& m = quad.object->GetWorldMatrix();
    EXPECT_NEAR(m.m[0][0], 600.0f / 500.0f, 1e-6f);
    EXPECT_NEAR(m.m[3][1], 1070.0f, 1e-3f);
    EXPECT_FLOAT_EQ(quad.object->GetDissolve(), 0.0f) << "hidden in the frame the cursor was away";
    // Its own ranges: the capture range's rings.
    map.BeginOverlays();
    map.DrawUnitOverlay(&building, false);
    map.EndOverlays();
    ASSERT_EQ(map.CirclesUsed(), 2);
    EXPECT_NEAR(map.CirclePool()[1]->GetWorldMatrix().m[0][0] * 5000.0f, 400.0f, 0.01f);
}
