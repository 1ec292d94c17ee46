#include "bindings/BindingFrame.h"

#include "bindings/BindingGame.h"
#include "world/OrderTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads argument 1 as a target and answers "entity", "point x,y,z" or "empty".
int32_t TargetBody(cBindingFrame& f) {
    OrderTarget target;
    f.Target(0, target);
    if (f.Failed()) return 0;
    if (target.hasEntity)
        f.PushText(target.entity && target.entityId == target.entity->Id() ? "entity" : "bad entity");
    else if (target.hasPoint)
        f.PushString(cString("point ").Concat(std::to_string(static_cast<int>(target.point.x)).c_str()));
    else
        f.PushText("empty");
    return f.Results();
}

int TargetProbe(lua_State* state) {
    return RunBinding(state, "TargetProbe", TargetBody);
}

// Reads argument 1 as an entity list and answers how many entries were live and how many null.
int32_t ListBody(cBindingFrame& f) {
    std::vector<SEntity*> entities;
    f.EntityList(0, entities);
    int32_t live = 0;
    for (SEntity* entity : entities)
        live += entity != nullptr;
    f.PushInt(live);
    f.PushInt(static_cast<int32_t>(entities.size()) - live);
    return f.Results();
}

int ListProbe(lua_State* state) {
    return RunBinding(state, "ListProbe", ListBody);
}

struct sCase {
    const char* expression;
    const char* expected;
};

class BindingFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = script.Add("Ship", EntityType::kGameEntity, {1, 2, 3});
        lua_register(script.State(), "TargetProbe", TargetProbe);
        lua_register(script.State(), "ListProbe", ListProbe);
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
        // Targets: an entity table is an entity, a table without "ID" a point, a dead one nothing.
        {"TargetProbe(Ship)", "entity"},
        {"TargetProbe({x = 7, y = 1, z = 2})", "point 7"},
        {"TargetProbe({7, 8, 9})", "point 0"},
        {"TargetProbe(Gone)", "empty"},
        {"select(2, pcall(TargetProbe, 'Ship'))", "TargetProbe failed: argument 1"},
        // Lists keep their dead and foreign entries as nulls.
        {"(function() local a, b = ListProbe({Ship, Gone, {}, 4}) return a .. b end)()", "13"},
        {"select(2, pcall(ListProbe, nil))", "ListProbe failed: argument 1"},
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
