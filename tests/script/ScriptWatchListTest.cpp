// The watch list of mission scripts: names kept once in any letter case, and the watch text of
// each kind of value, a stale object pointer included.
#include "script/ScriptWatchList.h"

#include "script/ScriptContext.h"

#include <gtest/gtest.h>

namespace {

int g_liveObject = 0;

bool LookUp(const void* pointer, uint16_t& id, cString& name) {
    if (pointer != &g_liveObject) return false;
    id = 42;
    name = cString("Destroyer");
    return true;
}

} // namespace

TEST(ScriptWatchListTest, NamesAreListedOnceAndMoveToTheEndWhenAddedAgain) {
    cScriptWatchList list;
    list.Add(cString("a.b"));
    list.Add(cString("c"));
    list.Add(cString("A.B"));
    ASSERT_EQ(list.Watches().size(), 2u);
    EXPECT_STREQ(list.Watches().front().CStr(), "c");
    EXPECT_STREQ(list.Watches().back().CStr(), "A.B");
    list.Remove(cString("C"));
    list.Remove(cString("missing"));
    ASSERT_EQ(list.Watches().size(), 1u);
    EXPECT_STREQ(list.Watches().front().CStr(), "A.B");
}

TEST(ScriptWatchListTest, WatchTexts) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("count = 3  small = { x = 1 }  big = { 1, 2, 3, 4 }  three = { 5, 6, { 7 } }"
                               "  empty = { }  two = { 8, 9 }"),
              0);
    lua_pushlightuserdata(context.State(), &g_liveObject);
    lua_setglobal(context.State(), "live");
    static int staleObject = 0;
    lua_pushlightuserdata(context.State(), &staleObject);
    lua_setglobal(context.State(), "stale");
    cScriptWatchList list;
    for (const char* name : {"count", "small", "big", "three", "empty", "two", "nothing.here", "live", "stale"})
        list.Add(cString(name));

    cScriptWatchList::SetObjectLookup(&LookUp);
    EXPECT_STREQ(list.BuildWatchText(context).CStr(), "count: 3\n"
                                                      "small: table ({\"x\"=1,})\n"
                                                      "big: table ({1=1,2=2,3=3,...})\n"
                                                      "three: table ({1=5,2=6,3={...},...})\n"
                                                      "empty: table ({})\n"
                                                      "two: table ({1=8,2=9,})\n"
                                                      "nothing.here: invalid\n"
                                                      "live: ptr->42 (Destroyer)\n"
                                                      "stale: ptr->x (invalid)\n");
    // Without a world nothing is followed.
    cScriptWatchList::SetObjectLookup(nullptr);
    const std::string text = list.BuildWatchText(context).CStr();
    EXPECT_NE(text.find("live: ptr->x (invalid)\n"), std::string::npos);
    context.Close();
}
