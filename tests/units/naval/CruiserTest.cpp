#include "units/naval/Cruiser.h"

#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/CruiserClass.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool InList(const WorldOperator& world, int32_t code, const SEntity* entity) {
    const std::list<SEntity*>& list = world.TypeList(code);
    return std::find(list.begin(), list.end(), entity) != list.end();
}

TEST(CruiserTest, IsTypeAnswersTheShipFamilyAndTheCruiser) {
    MCruiser cruiser;
    for (int32_t code : {0, 1, 2, 4, 5, 6, 10})
        EXPECT_TRUE(cruiser.IsType(code)) << code;
    for (int32_t code : {3, 7, 8, 11, 15, 30})
        EXPECT_FALSE(cruiser.IsType(code)) << code;
    EXPECT_EQ(cruiser.GetCategory(), 4);
}

TEST(CruiserTest, ACruiserJoinsAndLeavesItsWorldLists) {
    WorldOperator world;
    MCruiser cruiser;
    cruiser.world = &world;
    cruiser.JoinWorldList();
    for (int32_t code : {1, 2, 4, 5, 6, 10})
        EXPECT_TRUE(InList(world, code, &cruiser)) << code;
    EXPECT_FALSE(InList(world, 7, &cruiser));
    cruiser.LeaveWorldList();
    for (int32_t code : {1, 2, 4, 5, 6, 10})
        EXPECT_FALSE(InList(world, code, &cruiser)) << code;
    cruiser.world = nullptr;
}

TEST(CruiserTest, TheClassTakesThePairItsHeavySwitchNames) {
    cScriptErrorCapture errors;
    cGameScript script;
    GetShipGlobals()->cruiserValues[0] = {11, 12, 21, 22};
    ASSERT_TRUE(script.Run("light = {}\nheavy = {HeavyCruiser = true}"));
    MVehicleClass* made = CreateVehicleClassOfKind(VehicleKind::Cruiser);
    auto* light = dynamic_cast<MCruiserClass*>(made);
    ASSERT_NE(light, nullptr);
    light->LoadClass(script.Context().Globals().Field("light"));
    EXPECT_FALSE(light->heavy);
    EXPECT_EQ(light->cruiserValue, 11);
    EXPECT_EQ(light->cruiserValues, (std::array<int32_t, 4>{12, 12, 12, 12}));
    EXPECT_STREQ(light->GetClassName(), "MCruiser");

    MCruiserClass heavy;
    heavy.LoadClass(script.Context().Globals().Field("heavy"));
    EXPECT_TRUE(heavy.heavy);
    EXPECT_EQ(heavy.cruiserValue, 21);
    EXPECT_EQ(heavy.cruiserValues[3], 22);

    std::unique_ptr<SEntity> unit = light->CreateInstance(0);
    auto* cruiser = dynamic_cast<MCruiser*>(unit.get());
    ASSERT_NE(cruiser, nullptr);
    EXPECT_EQ(cruiser->VehicleClass(), light);
    EXPECT_EQ(light->RefCount(), 2);
    unit.reset();
    light->Release();
    DestroyShipGlobals();
}

} // namespace
