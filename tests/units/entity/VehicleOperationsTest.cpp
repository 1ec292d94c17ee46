#include "VehicleFixture.h"

#include "units/Bot.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

namespace {

using VehicleOperationsTest = VehicleFixture;

TEST_F(VehicleOperationsTest, WeaponsFiredSetTheLastTimesAndArtilleryItsOwn) {
    MGun* flak = AddGun(5);
    MGun* lightFlak = AddGun(6);
    ASSERT_NE(flak, nullptr);
    ASSERT_NE(lightFlak, nullptr);
    unit.OnWeaponFired(nullptr, 0);
    EXPECT_NE(unit.lastFireTime, -1.0f);
    EXPECT_EQ(unit.lastArtilleryFireTime, -1.0f);
    unit.OnWeaponFired(flak, 0);
    EXPECT_EQ(unit.lastArtilleryFireTime, -1.0f);
    unit.OnWeaponFired(lightFlak, 0);
    EXPECT_EQ(unit.lastArtilleryFireTime, unit.lastFireTime);
}

TEST_F(VehicleOperationsTest, TheUnitsGenericAnswersDifferFromTheDamageableBase) {
    MFragile bare;
    float a = 0.0f, b = 0.0f;
    bare.GetFloatPair(a, b);
    EXPECT_EQ(a, 512.0f);
    EXPECT_EQ(b, 384.0f);
    EXPECT_EQ(bare.GetFloatValue(), 10.0f);
    EXPECT_EQ(bare.GetModelInstanceMode(), 6);
    EXPECT_FALSE(bare.IsShownOnMinimap());
    EXPECT_EQ(bare.StorePreviousTransform(), nullptr);
    for (int32_t code : {0, 1, 4})
        EXPECT_TRUE(bare.IsType(code)) << code;
    EXPECT_FALSE(bare.IsType(5));

    unit.GetFloatPair(a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(unit.GetFloatValue(), 0.0f);
    EXPECT_EQ(unit.GetModelInstanceMode(), 6);
    EXPECT_TRUE(unit.IsShownOnMinimap());
    for (int32_t code : {0, 1, 4, 5})
        EXPECT_TRUE(unit.IsType(code)) << code;
    EXPECT_FALSE(unit.IsType(3));
    EXPECT_FALSE(unit.IsType(6));
    float value = 7.0f;
    EXPECT_FALSE(unit.GetControlFactor("rudder", 0, value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(unit.GetCockpitNode(), nullptr);
    EXPECT_EQ(unit.CountMatchingObjects(), 0);

    // The previous transform: the local matrix, or the adjusted one while it is used.
    cMatrix4 place;
    place.SetTranslation({1.0f, 2.0f, 3.0f});
    unit.SetLocalMatrix(place);
    EXPECT_EQ(unit.StorePreviousTransform()->Translation(), (cVector3{1.0f, 2.0f, 3.0f}));
    unit.adjustedMatrix.SetTranslation({9.0f, 0.0f, 0.0f});
    unit.useAdjustedMatrix = true;
    EXPECT_EQ(unit.StorePreviousTransform()->Translation(), (cVector3{9.0f, 0.0f, 0.0f}));
    EXPECT_EQ(unit.previousWorldMatrix.Translation(), (cVector3{9.0f, 0.0f, 0.0f}));
}

TEST_F(VehicleOperationsTest, TheSkillLevelReachesTheGunnersAndStaysOnceTheUnitIsDeadMeat) {
    MGun* gun = AddGun(2);
    ASSERT_NE(gun, nullptr);
    gun->gunners[0] = std::make_unique<MBot>();
    gun->gunners[3] = std::make_unique<MBot>();
    // A damageable child that is no gun hears nothing of it.
    auto* plain = new MFragile;
    plain->SetParent(&unit);
    EXPECT_EQ(gun->gunners[0]->level, 1);
    EXPECT_EQ(unit.GetSkillLevel(), 1);
    unit.SetSkillLevel(4);
    EXPECT_EQ(unit.GetSkillLevel(), 4);
    EXPECT_EQ(gun->gunners[0]->level, 4);
    EXPECT_EQ(gun->gunners[3]->level, 4);
    unit.deadMeat = true;
    unit.SetSkillLevel(2);
    EXPECT_EQ(unit.GetSkillLevel(), 4);
    EXPECT_EQ(gun->gunners[0]->level, 4);
    EXPECT_FALSE(unit.IsSelectable());
}

TEST_F(VehicleOperationsTest, UnitsAndDamageableEntitiesJoinAndLeaveTheirWorldLists) {
    WorldOperator world;
    auto listed = [&world](int32_t code, const SEntity* entity) {
        const std::list<SEntity*>& list = world.TypeList(code);
        return std::count(list.begin(), list.end(), entity);
    };
    MFragile part;
    part.world = &world;
    unit.world = &world;
    // Leaving lists the entity is in none of changes nothing.
    unit.LeaveWorldList();
    unit.JoinWorldList();
    part.JoinWorldList();
    // Twice joins once.
    unit.JoinWorldList();
    for (int32_t code : {1, 2, 4, 5})
        EXPECT_EQ(listed(code, &unit), 1) << code;
    for (int32_t code : {1, 2, 4})
        EXPECT_EQ(listed(code, &part), 1) << code;
    EXPECT_EQ(listed(5, &part), 0);
    EXPECT_EQ(world.TypeList(4).front(), &unit);
    unit.LeaveWorldList();
    for (int32_t code : {1, 2, 4, 5})
        EXPECT_EQ(listed(code, &unit), 0) << code;
    EXPECT_EQ(listed(4, &part), 1);
    {
        // A unit deleted while listed takes itself out of every list.
        MVehicle gone;
        gone.world = &world;
        gone.JoinWorldList();
        EXPECT_EQ(listed(5, &gone), 1);
    }
    EXPECT_EQ(world.TypeList(5).size(), 0u);
    EXPECT_EQ(world.TypeList(2).size(), 1u);
    part.LeaveWorldList();
    part.world = nullptr;
    unit.world = nullptr;
}

} // namespace
