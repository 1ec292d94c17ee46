#include "script/bindings/BindingFrame.h"

#include "script/bindings/BindingGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct sCase {
    const char* expression;
    const char* expected;
};

class BindingFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = script.Add("Ship", EntityType::kGameEntity, {1, 2, 3});
        SGameEntity* doomed = script.Add("Gone");
        delete doomed;
    }

    void Expect(const sCase* cases, size_t count) {
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(script.Text(cases[i].expression), cases[i].expected) << cases[i].expression;
    }

    cBindingGame script;
    SGameEntity* ship = nullptr;
};

} // namespace

TEST_F(BindingFrameTest, ArgumentsReadAsTheirKindsSay) {
    const sCase cases[] = {
        // Integers truncate toward zero; a numeric string reads as its number; missing is 0.
        {"SetParty(Ship, 3.99)", "3"},
        {"SetParty(Ship, -3.99)", "-3"},
        {"SetParty(Ship, '7')", "7"},
        {"SetParty(Ship, {})", "0"},
        {"SetParty(Ship)", "0"},
        {"DoVector3('7', 2.5).x + DoVector3('7', 2.5).y", "9.5"},
        {"DoVector3().z", "0"},
        // Vectors take only the keys x, y and z; what a table leaves out is 0.
        {"(function() PutTo(Ship, {4, 5, 6}) local p = GetPosition(Ship) return p.x + p.y + p.z end)()", "0"},
        {"(function() PutTo(Ship, {x = 1, y = 2, z = 3, w = 9}) local p = GetPosition(Ship) "
         "return p.x .. p.y .. p.z end)()",
         "123"},
        {"(function() PutTo(Ship, {y = 5}) local p = GetPosition(Ship) return p.x .. p.y .. p.z end)()", "050"},
        // A boolean argument 0 is true: Kill's second argument then asks for the soft removal.
        {"select('#', Kill(Ship, 0))", "0"},
    };
    Expect(cases, std::size(cases));
    EXPECT_EQ(ship->killReason, KillReason::kSoft);
}

TEST_F(BindingFrameTest, EntityTablesMustNameALiveEntity) {
    const sCase cases[] = {
        {"GetPosition(Ship).z", "3"},
        {"TrulyDead(Ship)", "false"},
        // The destroyed entity's table still holds its "Ptr": it must not be followed.
        {"TrulyDead(Gone)", "true"},
        {"select(2, pcall(GetPosition, Gone))", "GetPosition failed: argument 1"},
        {"select(2, pcall(GetPosition, {Ptr = Ship.Ptr}))", "GetPosition failed: argument 1"},
        {"select(2, pcall(GetPosition, {ID = Ship.ID}))", "GetPosition failed: argument 1"},
        {"select(2, pcall(GetPosition, 5))", "GetPosition failed: argument 1"},
        {"select(2, pcall(PutTo, Ship, 'north'))", "PutTo failed: argument 2"},
        {"select(2, pcall(GetETA, Ship, nil))", "GetETA failed: argument 2"},
        // A table with the live entity's "ID" and "Ptr" is that entity, whoever built it.
        {"GetPosition({ID = Ship.ID, Ptr = Ship.Ptr}).y", "2"},
    };
    Expect(cases, std::size(cases));
}

TEST_F(BindingFrameTest, ResultCountsAndEntityResults) {
    const sCase cases[] = {
        {"select('#', FreeCameraGetPos())", "0"},
        {"select('#', random(1, 2, 3))", "0"},
        {"select('#', Log('x'))", "0"},
        {"select('#', FindEntityByID(4095))", "1"},
        {"FindEntityByID(tonumber(Ship.ID)) == Ship", "true"},
        {"FindEntityByID(tonumber(Ship.ID) + 65536) == Ship", "true"},
        {"FindEntityByID(tonumber(Gone.ID))", "nil"},
        {"select('#', GetProperty(Ship, 'unitcommand'))", "0"},
        {"(function() AddUntouchableUnit(Ship) return IsUnitUntouchable(Ship) end)()", "true"},
        {"(function() RemoveUntouchableUnit(Ship) return IsUnitUntouchable(Ship) end)()", "false"},
    };
    Expect(cases, std::size(cases));
}
