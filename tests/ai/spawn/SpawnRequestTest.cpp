// A spawn request's formation and its search of the sector. The members here have classes of no
// kind (so nothing is created; the request reports where it would have placed them) or none.
#include "ai/spawn/SpawnRequest.h"
#include "SpawnWorldFixture.h"

#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

class SpawnRequestTest : public SpawnWorldFixture {
protected:
    MVehicleClass* Class(float mass, float width, float length) {
        classes.push_back(cRefPtr<MVehicleClass>());
        classes.back().Attach(new MVehicleClass(static_cast<int32_t>(classes.size()), cString("c")));
        MVehicleClass* made = classes.back().Get();
        made->mass = mass;
        made->width = width;
        made->length = length;
        return made;
    }
    // Classless members, straight ahead of a reference at the point, 200 to 450 out.
    static SpawnRequestRecord Ahead(const cVector3& at, int32_t members) {
        SpawnRequestRecord record;
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        record.reference = cEntityOrPosition(m);
        record.distanceMin = 200.0f;
        record.distanceMax = 450.0f;
        for (int32_t i = 0; i < members; ++i)
            record.members.emplace_back(0, static_cast<MVehicleClass*>(nullptr));
        return record;
    }

    std::vector<cRefPtr<MVehicleClass>> classes;
};

TEST_F(SpawnRequestTest, MembersStandInRowsOfThreeHeaviestFirst) {
    SpawnRequestRecord record;
    MVehicleClass* five = Class(5, 30, 70);
    MVehicleClass* nine = Class(9, 10, 100);
    MVehicleClass* seven = Class(7, 20, 90);
    MVehicleClass* three = Class(3, 40, 60);
    for (MVehicleClass* c : {five, nine, seven, three})
        record.members.emplace_back(0, c);
    MSpawnRequest request(std::move(record));
    ASSERT_EQ(request.Members().size(), 4u);
    EXPECT_EQ(request.Members()[0].Class(), nine);
    EXPECT_EQ(request.Members()[1].Class(), seven);
    EXPECT_EQ(request.Members()[2].Class(), five);
    EXPECT_EQ(request.Members()[3].Class(), three);
    // Across: the larger of (20 + 10) / 2 and (30 + 10) / 2 = 20, so 2.5 x 20 + 5 = 55. Back:
    // (60 + 100) / 2 = 80 between the centres, so 1.5 x 80 + 5 = 125.
    const std::vector<cVector3>& at = request.FormationOffsets();
    EXPECT_EQ(at[0], (cVector3{0, 0, 0}));
    EXPECT_EQ(at[1], (cVector3{-55, 0, 0}));
    EXPECT_EQ(at[2], (cVector3{55, 0, 0}));
    EXPECT_EQ(at[3], (cVector3{0, 0, -125}));
}

TEST_F(SpawnRequestTest, TwoMembersStandEitherSideOfTheCentreLine) {
    struct Case {
        float formation;
        float half;
    };
    // Width 12: 2.5 x 12 + 5 = 35 apart; a formation distance of 40 wins over the width.
    for (const Case c : {Case{0.0f, 17.5f}, Case{40.0f, 52.5f}}) {
        SpawnRequestRecord record;
        record.clearance.formationHorizontal = c.formation;
        MVehicleClass* a = Class(1, 12, 50);
        record.members.emplace_back(0, a);
        record.members.emplace_back(0, a);
        MSpawnRequest request(std::move(record));
        EXPECT_EQ(request.FormationOffsets()[0], (cVector3{-c.half, 0, 0})) << c.formation;
        EXPECT_EQ(request.FormationOffsets()[1], (cVector3{c.half, 0, 0})) << c.formation;
    }
}

TEST_F(SpawnRequestTest, TheSearchGoesOutRingByRingStraightAhead) {
    MSpawnRequest near(Ahead({100, 30, 0}, 1));
    ASSERT_TRUE(near.TryPlace());
    EXPECT_TRUE(near.Spawned());
    EXPECT_EQ(near.PlacedAt().Translation(), (cVector3{100, 30, 200}));
    // A friend 200 ahead blocks the first ring; the next is 450 out, and nothing in between.
    AddUnit(0, {100, 30, 200});
    MSpawnRequest far(Ahead({100, 30, 0}, 1));
    ASSERT_TRUE(far.TryPlace());
    EXPECT_EQ(far.PlacedAt().Translation(), (cVector3{100, 30, 450}));
    AddUnit(0, {100, 30, 450});
    MSpawnRequest none(Ahead({100, 30, 0}, 1));
    EXPECT_FALSE(none.TryPlace());
    EXPECT_FALSE(none.Spawned());
}

TEST_F(SpawnRequestTest, TheCandidateKeepsTheReferencesOrientationAndTriesBothSides) {
    // The reference faces +x (its forward row is +x); the sector is -0.5..0.5 rad round it, 1,000
    // out. The middle is blocked: the next candidate is 250 of arc to the larger angle, a = 0.25,
    // which lies at (-F sin a, F cos a) in the reference's axes: its side axis is -z in the world,
    // so the point is (F cos a, F sin a).
    SpawnRequestRecord record = Ahead({0, 0, 0}, 1);
    cMatrix4 facing;
    MatrixRotationY(facing, 1.5707964f);
    record.reference = cEntityOrPosition(facing);
    record.angleMin = -0.5f;
    record.angleMax = 0.5f;
    record.distanceMin = 1000.0f;
    record.distanceMax = 1000.0f;
    AddUnit(0, {1000, 0, 0});
    MSpawnRequest request(std::move(record));
    ASSERT_TRUE(request.TryPlace());
    const cMatrix4& at = request.PlacedAt();
    EXPECT_NEAR(at.Translation().x, 1000.0f * std::cos(0.25f), 0.05f);
    EXPECT_NEAR(at.Translation().z, 1000.0f * std::sin(0.25f), 0.05f);
    EXPECT_NEAR(at.Axis(2).x, 1.0f, 1e-5f);
    // With that side blocked too, the mirrored angle is next.
    AddUnit(0, at.Translation());
    SpawnRequestRecord again = Ahead({0, 0, 0}, 1);
    again.reference = cEntityOrPosition(facing);
    again.angleMin = -0.5f;
    again.angleMax = 0.5f;
    again.distanceMin = again.distanceMax = 1000.0f;
    MSpawnRequest mirrored(std::move(again));
    ASSERT_TRUE(mirrored.TryPlace());
    EXPECT_NEAR(mirrored.PlacedAt().Translation().z, -1000.0f * std::sin(0.25f), 0.05f);
}

TEST_F(SpawnRequestTest, AnInvertedOrEndlessRangeEndsWithoutAPlace) {
    SpawnRequestRecord inverted = Ahead({0, 0, 0}, 1);
    inverted.distanceMin = 500.0f;
    inverted.distanceMax = 400.0f;
    MSpawnRequest backwards(std::move(inverted));
    EXPECT_FALSE(backwards.TryPlace());
    // A script's range of 1e9 round a point far off the playfield: no ring can hold a place, and
    // the search stops at the playfield's diagonal instead of walking four million rings.
    SpawnRequestRecord endless = Ahead({1.0e6f, 0, 0}, 1);
    endless.distanceMax = 1.0e9f;
    endless.angleMin = -0.1f;
    endless.angleMax = 0.1f;
    MSpawnRequest lost(std::move(endless));
    EXPECT_FALSE(lost.TryPlace());
}

TEST_F(SpawnRequestTest, ResourceUsageSumsTheMembersAndTheSlotsShare) {
    SpawnRequestRecord record = Ahead({0, 0, 0}, 3);
    record.members[0].Properties().SetFloat("ResourceUsage", 120.5f);
    record.members[0].Properties().SetInt("OwnerPlayer", 2);
    record.members[1].Properties().SetInt("ResourceUsage", 30);
    record.members[1].Properties().SetInt("OwnerPlayer", 2);
    record.members[2].Properties().SetInt("ResourceUsage", 7);
    MSpawnRequest request(std::move(record));
    EXPECT_FLOAT_EQ(request.GetResourceUsage(), 157.5f);
    EXPECT_FLOAT_EQ(request.GetPlayerResourceUsage(2), 150.5f);
    // The third member keeps the default owner 9.
    EXPECT_FLOAT_EQ(request.GetPlayerResourceUsage(9), 7.0f);
}

} // namespace
