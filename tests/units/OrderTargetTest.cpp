// Where an order is aimed: an entity, a point in its frame or a world point, when two targets are
// the same place, and which targets are places to go to.
#include "world/OrderTarget.h"

#include "bindings/BindingGame.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const cVector3& actual, const cVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(OrderTargetTest, APointInTheTargetsFrameTurnsAndMovesWithIt) {
    cBindingGame script;
    SGameEntity* ship = script.Add("Ship", EntityType::kGameEntity, {100.0f, 0.0f, 50.0f});
    // Turned to head east: its +z runs along world +x, its +x along world -z.
    cMatrix4 east;
    east.SetAxis(0, {0.0f, 0.0f, -1.0f});
    east.SetAxis(1, {0.0f, 1.0f, 0.0f});
    east.SetAxis(2, {1.0f, 0.0f, 0.0f});
    east.SetTranslation({100.0f, 0.0f, 50.0f});
    ship->SetLocalMatrix(east);
    ship->InvalidateWorldMatrix();

    OrderTarget empty;
    ExpectNear(empty.GetPosition(), {}, "the empty target");
    OrderTarget onShip(ship);
    ExpectNear(onShip.GetPosition(), {100.0f, 0.0f, 50.0f}, "the ship");
    // 20 m ahead and 5 m to its right, 3 m up.
    OrderTarget ahead(ship, cVector3{5.0f, 3.0f, 20.0f});
    ExpectNear(ahead.GetPosition(), {120.0f, 3.0f, 45.0f}, "ahead of the ship");
    ExpectNear(ahead.GetPoint(), {5.0f, 3.0f, 20.0f}, "the offset");
    OrderTarget point(cVector3{7.0f, 8.0f, 9.0f});
    ExpectNear(point.GetPosition(), {7.0f, 8.0f, 9.0f}, "a world point");
    EXPECT_EQ(point.GetEntity(), nullptr);
    // Named by its id alone (as a target from the network arrives), the ship is found.
    OrderTarget byId;
    byId.hasEntity = true;
    byId.entityId = static_cast<uint16_t>(ship->Id());
    ASSERT_NE(byId.entityId, 0);
    EXPECT_EQ(byId.GetEntity(), ship);
}

TEST(OrderTargetTest, TwoTargetsAreOnePlaceOnTheSameEntityWithinAMetre) {
    cBindingGame script;
    SGameEntity* a = script.Add("A");
    SGameEntity* b = script.Add("B");
    const struct {
        SEntity* first;
        cVector3 offset;
        SEntity* second;
        bool same;
    } cases[] = {
        {a, {0.9f, 0.0f, 0.0f}, a, true},  {a, {0.0f, 1.1f, 0.0f}, a, false},
        {a, {0.6f, 0.0f, 0.8f}, a, true},  {a, {}, b, false},
        {nullptr, {0.5f, 0.0f, 0.0f}, nullptr, true},
    };
    for (const auto& c : cases) {
        OrderTarget one(c.first, cVector3{});
        OrderTarget two(c.second, c.offset);
        EXPECT_EQ(one.IsSamePlace(two), c.same) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    }
}

TEST(OrderTargetTest, APathIsNoPlaceToGoToButAPointOrAnyOtherEntityIs) {
    cBindingGame script;
    SGameEntity* ship = script.Add("Ship");
    auto* path = script.Adopt(new GamePath(), "Route", 71, {});
    EXPECT_FALSE(OrderTarget().IsPlace());
    EXPECT_TRUE(OrderTarget(cVector3{1.0f, 0.0f, 0.0f}).IsPlace());
    EXPECT_TRUE(OrderTarget(ship).IsPlace());
    EXPECT_FALSE(OrderTarget(path).IsPlace());
    EXPECT_FALSE(OrderTarget(path, cVector3{1.0f, 0.0f, 0.0f}).IsPlace());
}

} // namespace
