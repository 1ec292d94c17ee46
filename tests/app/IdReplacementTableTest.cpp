#include "app/IdReplacementTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_destroyed;

class cLoggedClass : public MVehicleClass {
public:
    explicit cLoggedClass(int32_t index) : MVehicleClass(index, cString::FromInt(index)) {}
    ~cLoggedClass() override { g_destroyed += Name().CStr(); }
};

} // namespace

TEST(IdReplacementTable, AFreshTableMapsEveryClassToItself) {
    cIdReplacementTable* table = GetIdReplacementTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetIdReplacementTable(), table);
    for (int32_t i = 0; i < cIdReplacementTable::kClassCount; ++i) {
        ASSERT_EQ(table->Forward(i), i);
        ASSERT_EQ(table->Reverse(i), i);
        ASSERT_FALSE(table->IsClassChanged(i));
    }
    EXPECT_GE(table->UsageFlags().capacity(), 1024u);
}

TEST(IdReplacementTable, ASubstitutionIsKeptBothWays) {
    cIdReplacementTable table;
    EXPECT_TRUE(table.Replace(5, 9));
    EXPECT_EQ(table.Forward(5), 9);
    EXPECT_EQ(table.Reverse(9), 5);
    EXPECT_TRUE(table.IsClassChanged(9));
    EXPECT_FALSE(table.IsClassChanged(5));
    EXPECT_EQ(table.Forward(9), 9);
    EXPECT_EQ(table.Reverse(5), 5);
}

TEST(IdReplacementTable, ClassNumbersOutsideTheTableAreRefused) {
    cIdReplacementTable table;
    const int32_t pairs[][2] = {{-1, 3}, {3, -1}, {2048, 3}, {3, 2048}, {INT32_MIN, INT32_MAX}};
    for (const auto& pair : pairs) {
        EXPECT_FALSE(table.Replace(pair[0], pair[1]));
        EXPECT_EQ(table.Forward(pair[0]), pair[0]);
        EXPECT_FALSE(table.IsClassChanged(pair[1]));
    }
    EXPECT_EQ(table.Forward(3), 3);
    EXPECT_TRUE(table.Replace(0, 2047));
    EXPECT_TRUE(table.IsClassChanged(2047));
}

TEST(IdReplacementTable, TheSceneEndKeepsSubstitutionsOnlyForAReload) {
    g_destroyed.clear();
    cIdReplacementTable table;
    table.Replace(5, 9);
    for (int32_t i = 1; i <= 3; ++i) {
        cLoggedClass* made = new cLoggedClass(i);
        table.ClassSlots().Add(made);
        made->Release(); // the table holds the only reference
    }
    table.UsageFlags().resize(3);
    table.UsageFlags()[1].marks[0] = 1;

    table.ReleaseSceneClasses(true);
    EXPECT_EQ(g_destroyed, "321");
    EXPECT_EQ(table.ClassSlots().Count(), 0);
    EXPECT_TRUE(table.UsageFlags().empty());
    EXPECT_EQ(table.Forward(5), 9);

    table.ReleaseSceneClasses(false);
    EXPECT_EQ(table.Forward(5), 5);
    EXPECT_FALSE(table.IsClassChanged(9));
}

TEST(IdReplacementTable, DestructionReleasesTheClassSlots) {
    g_destroyed.clear();
    {
        cIdReplacementTable table;
        cLoggedClass* made = new cLoggedClass(7);
        table.ClassSlots().Add(made);
        made->Release();
    }
    EXPECT_EQ(g_destroyed, "7");
}
