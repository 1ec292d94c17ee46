// The distance sort that no script reaches by name: registered here under its name, and called
// through real Lua with entities and vector tables.
#include "bindings/BindingGame.h"

#include <gtest/gtest.h>

#include <lua.hpp>

int luaQK_SortByDistance(lua_State* state);

namespace {

TEST(SortByDistanceBindingTest, TargetsComeBackNearestFirstInThreeDimensionsWithTheUnplaceableLast) {
    cBindingGame script;
    lua_register(script.State(), "SortByDistance", luaQK_SortByDistance);
    // Squared distances from the unit: Near 400, east 900, west 1225, High 2500 (its height counts).
    script.Add("Unit", EntityType::kGameEntity, {10, 0, 0});
    script.Add("High", EntityType::kGameEntity, {10, 50, 0});
    script.Add("Near", EntityType::kGameEntity, {10, 0, 20});
    ASSERT_TRUE(script.Run("east = {x = 40, y = 0, z = 0} west = {x = -25, y = 0, z = 0} "
                           "given = {High, 7, west, Near, east} sorted = SortByDistance(Unit, given)"))
        << script.lastError;
    EXPECT_EQ(script.Text("#sorted"), "5");
    EXPECT_EQ(script.Text("sorted[1] == Near and sorted[2] == east and sorted[3] == west and sorted[4] == High "
                          "and sorted[5] == 7"),
              "true");
    // A new list: the one given keeps its order.
    EXPECT_EQ(script.Text("sorted ~= given and given[1] == High and given[5] == east"), "true");
    // Without a unit or a table the call fails as any binding's bad argument does.
    EXPECT_EQ(script.Text("SortByDistance(nil, given)"), "<error>");
    EXPECT_EQ(script.Text("SortByDistance(Unit, 3)"), "<error>");
}

} // namespace
