#include "units/Vehicle.h"

#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(VehicleTest, OnlyShipsAndLandFortsShowAChangedHullNumber) {
    struct cCase {
        int32_t typeCode;
        bool shown;
    };
    const cCase cases[] = {{6, true}, {27, true}, {15, false}, {26, false}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.typeCode);
        MVehicle unit;
        unit.SetTypeCode(c.typeCode);
        unit.SetEntityModel(std::make_unique<MEntityModel>());
        unit.SetHullNumber(42);
        EXPECT_EQ(unit.HullNumber(), 42);
        EXPECT_EQ(unit.EntityModel()->NumberChanges(), c.shown ? 1 : 0);
        EXPECT_EQ(unit.EntityModel()->ShownNumber(), c.shown ? 42 : 0);
        // The stored number again touches nothing.
        unit.SetHullNumber(42);
        EXPECT_EQ(unit.EntityModel()->NumberChanges(), c.shown ? 1 : 0);
    }

    MVehicle withoutModel;
    withoutModel.SetTypeCode(6);
    withoutModel.SetHullNumber(7);
    EXPECT_EQ(withoutModel.HullNumber(), 7);
}

} // namespace
