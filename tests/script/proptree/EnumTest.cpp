#include "script/proptree/Enum.h"
#include "script/ScriptContext.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

TEST(Enum, BoundsDuplicatesAndNextIds) {
    cDebugLogCapture log;
    CEnum e;
    e.SetName("Sizes");
    EXPECT_EQ(e.LowestId(), 9999);
    EXPECT_EQ(e.HighestId(), 0);
    EXPECT_STREQ(e.Kind().CStr(), "E");
    e.Add("Five", 5);
    e.Add("Two", 2);
    e.Add("Nine", 9);
    EXPECT_EQ(e.LowestId(), 2);
    EXPECT_EQ(e.HighestId(), 9);
    e.AddNext("Ten");
    int32_t id = 0;
    EXPECT_TRUE(e.IdOf("ten", id));
    EXPECT_EQ(id, 10);

    e.Add("FIVE", -4);
    EXPECT_TRUE(e.IdOf("five", id));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(e.LowestId(), 2);
    EXPECT_TRUE(log.Has("CEnum Sizes:Duplicated ID FIVE (-4)"));

    EXPECT_FALSE(e.IdOf("Eleven", id));
    EXPECT_FALSE(e.Has("Eleven"));
    EXPECT_EQ(e.NameOf(11), nullptr);

    // The highest id starts at 0, so negative ids alone still continue at 1.
    CEnum negative;
    negative.Add("Low", -3);
    negative.AddNext("Next");
    EXPECT_TRUE(negative.IdOf("next", id));
    EXPECT_EQ(id, 1);
    CEnum top;
    top.Add("Max", INT32_MAX);
    top.AddNext("Wrapped");
    EXPECT_TRUE(top.IdOf("Wrapped", id));
    EXPECT_EQ(id, 0);
}

TEST(Enum, SharedIdsNameTheFirstInTableOrder) {
    // "health" lies in bucket 7, "speed" in bucket 43.
    CEnum e;
    e.Add("speed", 1);
    e.Add("health", 1);
    EXPECT_STREQ(e.NameOf(1), "health");

    cStringArray names;
    names.Add("stale");
    e.Add("Armour", 2);
    e.GetNames(names, true);
    ASSERT_EQ(names.Count(), 3);
    EXPECT_STREQ(names[0].CStr(), "Armour");
    EXPECT_STREQ(names[1].CStr(), "health");
    EXPECT_STREQ(names[2].CStr(), "speed");
}

TEST(EnumLibrary, ReplacedEnumerationsStayValidForTheirValues) {
    CEnumLibrary library;
    EXPECT_EQ(GetEnumLibrary(), &library);
    auto first = std::make_unique<CEnum>();
    first->Add("Red", 1);
    CEnum* registered = library.Add("Colour", std::move(first));
    CPropTree tree;
    tree.SetEnum("c", registered, "Red");

    auto second = std::make_unique<CEnum>();
    second->Add("Blue", 2);
    library.Add("COLOUR", std::move(second));
    EXPECT_EQ(library.Count(), 1);
    EXPECT_TRUE(library.Find("colour")->Has("Blue"));
    EXPECT_STREQ(tree.Find("c")->GetString(), "Red");
    EXPECT_FALSE(library.Has("Size"));
    EXPECT_EQ(library.Find("Size"), nullptr);
}

TEST(Enum, LoadFromScriptTable) {
    cDebugLogCapture log;
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("Ranks = { {Name = 'Private'}, {Name = 'Sergeant'}, {Name = 'Major'}, {}, {},"
                               "  [10] = {Name = 2} }"),
              0);
    CEnum ranks;
    ranks.LoadFromScript("Ranks", &context);
    EXPECT_STREQ(ranks.Kind().CStr(), "LUA_S");
    EXPECT_STREQ(ranks.Name().CStr(), "Ranks");
    EXPECT_STREQ(ranks.NameOf(2), "Sergeant");
    EXPECT_STREQ(ranks.NameOf(3), "Major");
    // Records without a name all give "nil"; the first keeps it.
    EXPECT_STREQ(ranks.NameOf(4), "nil");
    EXPECT_EQ(ranks.NameOf(5), nullptr);
    EXPECT_TRUE(log.Has("CEnum Ranks:Duplicated ID nil (5)"));
    EXPECT_STREQ(ranks.NameOf(10), "2.000000");
    EXPECT_EQ(context.GetTop(), 0);

    CEnum missing;
    missing.LoadFromScript("NoSuchTable", &context);
    EXPECT_EQ(missing.Count(), 0);
    CEnum detached;
    detached.LoadFromScript("Ranks", nullptr);
    EXPECT_EQ(detached.Count(), 0);
}

} // namespace
