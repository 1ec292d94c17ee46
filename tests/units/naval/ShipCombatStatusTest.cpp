// The ship's fire-power ratios: each weapon group's intact fire-power values over the group's
// total taken at load, with mounts of unequal weight and one class in two groups.
#include "ShipFixture.h"
#include "support/GameScript.h"
#include "net/messages/FailureMsgs.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

class ShipCombatStatusTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        ClearDeviceClasses();
        // Heavy artillery weighs 3, the dual-purpose mount 2 (artillery and AA), the flak the
        // default 1, the torpedo tube 0.
        ASSERT_TRUE(script.Run("DeviceClass = {"
                               " [1] = {Type = 'Single_Turning_Gun', Function = 'HEAVYARTILLERY', FirePower = 3},"
                               " [2] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERYFLAK', FirePower = 2},"
                               " [3] = {Type = 'Single_Turning_Gun', Function = 'FLAK'},"
                               " [4] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO', FirePower = 0}}"));
        Launch();
        for (int32_t index = 1; index <= 4; ++index) {
            MDeviceClass* cls = GetDeviceClass(index, true);
            ASSERT_NE(cls, nullptr);
            classes[static_cast<size_t>(index - 1)] = cls;
            std::unique_ptr<SEntity> made = cls->CreateEntity(0);
            mounts[static_cast<size_t>(index - 1)] = dynamic_cast<MGun*>(made.get());
            ASSERT_NE(mounts[static_cast<size_t>(index - 1)], nullptr);
            made.release()->SetParent(ship.get());
        }
        ship->RebuildGunLists();
        ASSERT_EQ(ship->allGuns.size(), 4u);
    }
    void TearDown() override {
        ship.reset();
        for (MDeviceClass* cls : classes)
            if (cls) cls->Release();
        ClearDeviceClasses();
        ShipFixture::TearDown();
    }
    void Destroy(size_t mount) {
        MGunSetDestroyedFailureMsg message;
        mounts[mount]->HandleMessage(message);
        ASSERT_TRUE(mounts[mount]->IsDestroyed());
    }

    cGameScript script;
    std::array<MDeviceClass*, 4> classes{};
    std::array<MGun*, 4> mounts{};
};

} // namespace

TEST_F(ShipCombatStatusTest, EachGroupKeepsItsIntactFirePowerOverItsTotalAtLoad) {
    ship->SumFirePowerTotals();
    // Artillery 3 + 2, AA 2 + 1, torpedo 0, depth charge none.
    EXPECT_EQ(ship->firePowerTotal, (std::array<float, 4>{5.0f, 3.0f, 0.0f, 0.0f}));
    ship->UpdateCombatStatus();
    EXPECT_EQ(ship->firePowerRatio, (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));

    // The heavy gun lost: the destroyed mount leaves the gun lists, the load's totals stay.
    Destroy(0);
    ship->UpdateCombatStatus();
    EXPECT_FLOAT_EQ(ship->firePowerRatio[0], 2.0f / 5.0f);
    EXPECT_FLOAT_EQ(ship->firePowerRatio[1], 1.0f);
    // Then the dual-purpose mount: artillery has nothing left, AA the flak's 1 of 3.
    Destroy(1);
    ship->UpdateCombatStatus();
    EXPECT_FLOAT_EQ(ship->firePowerRatio[0], 0.0f);
    EXPECT_FLOAT_EQ(ship->firePowerRatio[1], 1.0f / 3.0f);
    EXPECT_EQ(ship->firePowerTotal, (std::array<float, 4>{5.0f, 3.0f, 0.0f, 0.0f}));
}
