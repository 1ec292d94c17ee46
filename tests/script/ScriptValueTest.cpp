#include "script/ScriptValue.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ScriptValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskInterface));
        ASSERT_EQ(context.DoString("t = {10, 20, x = 30}\n"
                                   "nested = {a = {b = {c = 'deep'}, n = 5}, list = {'one', 'two'}}\n"
                                   "empty = {}\n"
                                   "vec4 = {1, 2, 3, 4}\n"
                                   "vec5 = {1, 2, 3, 4, 5}\n"
                                   "numbers = {2.9, -2.9, '12', 0, 1e30}\n"),
                  0);
    }
    cScriptValue Global(const char* name) { return context.Globals().Field(name); }

    cScriptErrorCapture errors;
    cScriptContext context;
};

int g_frameArguments = 0;

// A script function in the shape every binding has: attach, open a frame, read, release, push.
int FrameFunction(lua_State* state) {
    cScriptContext context;
    context.Attach(state);
    const cScriptFrame frame = context.OpenFrame();
    g_frameArguments = frame.Base();
    const float number = frame.At(0).ToFloat();
    cString text;
    frame.At(1).ToStringOr(text, "?");
    frame.PushFloat(number * 2);
    frame.PushString(text.Concat("!"));
    const cScriptValue table = frame.NewTable();
    table.SetFieldInt("n", 3);
    return frame.Count();
}

} // namespace

TEST_F(ScriptValueTest, HandlesReleasedInAnyOrderLeaveTheStackAsFound) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        cScriptValue handles[3] = {Global("t"), Global("nested"), Global("empty")};
        EXPECT_EQ(context.GetTop(), 3);
        for (int i : order) {
            handles[i].Release();
            // Every handle still held reads its own value.
            for (int j = 0; j < 3; ++j) {
                if (handles[j].IsInvalid()) continue;
                EXPECT_TRUE(handles[j].IsTable());
                EXPECT_EQ(handles[j].ToPointer(), Global(j == 0 ? "t" : j == 1 ? "nested" : "empty").ToPointer());
            }
        }
        EXPECT_EQ(context.GetTop(), 0);
    }
}

TEST_F(ScriptValueTest, CopiesShareTheirSlot) {
    cScriptValue first = Global("t");
    cScriptValue second = first;
    cScriptValue third;
    third = second;
    EXPECT_EQ(context.GetTop(), 1);
    first.Release();
    second.Release();
    EXPECT_EQ(third.Index(3).ToIntOr(0), 0);
    EXPECT_EQ(third.Field("x").ToInt(), 30);
    EXPECT_EQ(context.GetTop(), 1);
    third.Release();
    EXPECT_EQ(context.GetTop(), 0);

    // Assigning a handle above over one below drops the lower slot and keeps the value.
    cScriptValue low = Global("nested");
    cScriptValue high = Global("t");
    low = high;
    EXPECT_EQ(context.GetTop(), 1);
    EXPECT_EQ(low.Field("x").ToInt(), 30);
}

TEST_F(ScriptValueTest, KindsAndTypeTests) {
    const cScriptValue empty;
    EXPECT_TRUE(empty.IsInvalid());
    EXPECT_EQ(empty.GetType(), -1);
    EXPECT_FALSE(empty.IsNil());
    EXPECT_FALSE(empty.IsTable());
    EXPECT_TRUE(context.Globals().IsTable());
    EXPECT_TRUE(context.OpenFrame().IsTable());

    EXPECT_TRUE(Global("missing").IsNil());
    const cScriptValue numbers = Global("numbers");
    EXPECT_TRUE(numbers.Index(4).IsInteger());
    EXPECT_FALSE(numbers.Index(1).IsInteger());
    EXPECT_FALSE(numbers.Index(3).IsInteger()) << "a numeric string is no number";
    EXPECT_TRUE(Global("nested").Field("a").Field("b").Field("c").Equals("deep"));
    EXPECT_FALSE(Global("nested").Field("a").Field("b").Field("c").Equals("Deep"));
}

TEST_F(ScriptValueTest, WholeNumbersJudgedByTheirExactValue) {
    ASSERT_EQ(context.DoString("whole = {7, -3, 2147483647, -2147483648, 16777217, 16777216.5, 2147483648, "
                               "0/0, 1/0, 2.5, '4'}"),
              0);
    const cScriptValue whole = Global("whole");
    const struct {
        int32_t index;
        bool isWhole;
        int32_t value;
    } cases[] = {{1, true, 7},        {2, true, -3},  {3, true, INT32_MAX}, {4, true, INT32_MIN},
                 {5, true, 16777217}, {6, false, 0},  {7, false, 0},        {8, false, 0},
                 {9, false, 0},       {10, false, 0}, {11, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        int32_t value = 0;
        EXPECT_EQ(whole.Index(c.index).GetWholeNumber(value), c.isWhole);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(ScriptValueTest, ConversionsAndDefaults) {
    const cScriptValue numbers = Global("numbers");
    EXPECT_EQ(numbers.Index(1).ToInt(), 2);
    EXPECT_EQ(numbers.Index(2).ToInt(), -2);
    EXPECT_EQ(numbers.Index(3).ToInt(), 12);
    EXPECT_EQ(numbers.Index(3).ToIntOr(7), 7);
    EXPECT_FLOAT_EQ(numbers.Index(3).ToFloatOr(1.5f), 1.5f);
    EXPECT_TRUE(numbers.Index(4).ToBoolOr(true)) << "the number 0 is no boolean";
    EXPECT_EQ(numbers.Index(5).ToInt(), INT32_MAX) << "out of range clamps";
    EXPECT_EQ(numbers.Index(9).ToInt(), 0);
    cString text;
    numbers.Index(1).ToStringOr(text, "fallback");
    EXPECT_STREQ(text.CStr(), "fallback");
    numbers.Index(3).ToStringOr(text, "fallback");
    EXPECT_STREQ(text.CStr(), "12");
    EXPECT_EQ(context.GetTop(), 1);
}

TEST_F(ScriptValueTest, IterationVisitsEveryPairAndRestoresTheStack) {
    cScriptValue key;
    cScriptValue value;
    EXPECT_FALSE(Global("empty").First(key, value));
    EXPECT_TRUE(key.IsInvalid());
    EXPECT_TRUE(value.IsInvalid());
    EXPECT_EQ(context.GetTop(), 0);

    int32_t pairs = 0;
    float sum = 0;
    {
        const cScriptValue t = Global("t");
        // A copy of a key held across the steps is not consumed by the walk.
        cScriptValue firstKey;
        for (t.First(key, value); key.IsValid(); t.Next(key, value)) {
            ++pairs;
            sum += value.ToFloat();
            if (key.IsString()) {
                EXPECT_STREQ(key.ToString(), "x");
            }
            if (pairs == 1) firstKey = key;
        }
        EXPECT_TRUE(value.IsInvalid());
        EXPECT_TRUE(firstKey.IsNumber() || firstKey.IsString());
        EXPECT_EQ(context.GetTop(), 2);
    }
    EXPECT_EQ(pairs, 3);
    EXPECT_FLOAT_EQ(sum, 60.0f);
    EXPECT_EQ(context.GetTop(), 0);

    // A value that is not a table yields no pair.
    const cScriptValue notTable = Global("nested").Field("a").Field("n");
    EXPECT_FALSE(notTable.First(key, value));
}

TEST_F(ScriptValueTest, ScriptFunctionsReadArgumentsAndCountResults) {
    lua_register(context.State(), "FrameFunction", FrameFunction);
    ASSERT_EQ(context.DoString("a, b, c = FrameFunction(5, 'a')"), 0);
    EXPECT_EQ(g_frameArguments, 2);
    EXPECT_EQ(Global("a").ToInt(), 10);
    EXPECT_TRUE(Global("b").Equals("a!"));
    EXPECT_EQ(Global("c").Field("n").ToInt(), 3);
}

TEST_F(ScriptValueTest, VectorsColoursAndDefaults) {
    const cVector4 fallback{9, 9, 9, 9};
    const cVector4 read = Global("vec4").GetVector4Or(fallback);
    EXPECT_EQ(read, (cVector4{1, 2, 3, 4}));
    EXPECT_EQ(Global("vec5").GetVector4Or(fallback), fallback);
    EXPECT_EQ(Global("missing").GetVector4Or(fallback), fallback);
    const cVector3 v = Global("vec5").GetVector3();
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(cScriptValue().GetVector3Or({7, 7, 7}).x, 7.0f);

    ASSERT_EQ(context.DoString("c1 = {255, 128, 0, 64} c2 = {256, 0, 0, 0} c3 = {-1, 0, 0, 0}"), 0);
    EXPECT_EQ(Global("c1").GetColor(), 0x40FF8000u);
    EXPECT_EQ(Global("c2").GetColor(), 0u);
    EXPECT_EQ(Global("c3").GetColor(), 0x00FF0000u);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(ScriptValueTest, FieldPathFollowsDottedNames) {
    ASSERT_EQ(context.DoString("list = {'first', 'second'} a = {b = {c = 1}, n = 4}"), 0);
    struct cCase {
        const char* path;
        bool found;
        const char* expect; // "nil", a string value, or "1"
    };
    const cCase cases[] = {
        {"a.b.c", true, "1"},      {"list.2", true, "second"}, {"a..b", false, nullptr}, {"a.missing", true, "nil"},
        {"a.n.c", false, nullptr}, {".a", false, nullptr},     {"a.", false, nullptr},   {"nested.a.b.c", true, "deep"},
    };
    for (const cCase& c : cases) {
        cScriptValue out;
        bool found = false;
        context.Globals().FieldPath(out, c.path, found);
        EXPECT_EQ(found, c.found) << c.path;
        const std::string expect = c.expect ? c.expect : "";
        if (expect == "nil") {
            EXPECT_TRUE(out.IsNil()) << c.path;
        } else if (expect == "1") {
            EXPECT_EQ(out.ToIntOr(0), 1) << c.path;
        } else if (!expect.empty()) {
            EXPECT_TRUE(out.Equals(c.expect)) << c.path;
        }
        out.Release();
        EXPECT_EQ(context.GetTop(), 0) << c.path;
    }
}

TEST_F(ScriptValueTest, StoresReachTablesAndGlobals) {
    const cScriptValue globals = context.Globals();
    globals.SetFieldNewTable("store");
    const cScriptValue store = Global("store");
    store.SetFieldBool("b", true);
    store.SetFieldFloat("f", 1.5f);
    store.SetFieldInt("i", -3);
    store.SetFieldText("t", "text");
    store.SetFieldText("gone", nullptr);
    store.SetFieldString(cString("s"), cString());
    store.SetFieldPointer("p", &context);
    store.SetIndexText(1, "one");
    store.SetIndexNewTable(2);
    store.SetIndexValue(3, Global("t"));
    store.SetFieldValue("alias", store);
    ASSERT_EQ(context.DoString("ok = store.b == true and store.f == 1.5 and store.i == -3 and store.t == 'text' "
                               "and store.gone == nil and store.s == '' and type(store.p) == 'userdata' "
                               "and store[1] == 'one' and type(store[2]) == 'table' and store[3] == t "
                               "and store.alias == store"),
              0);
    EXPECT_TRUE(Global("ok").ToBool());
}

TEST_F(ScriptValueTest, AccessToNonTablesNeverRaises) {
    // Without a protected call around it, a raised error here would end the process.
    const cScriptValue number = Global("nested").Field("a").Field("n");
    EXPECT_TRUE(number.Field("x").IsNil());
    EXPECT_TRUE(number.Index(1).Field("y").IsNil());
    number.SetFieldInt("x", 1);
    EXPECT_EQ(number.GetVector3().x, 0.0f);

    ASSERT_EQ(context.DoString("guarded = setmetatable({}, {__index = function(t, k) error('no field ' .. k) end,"
                               "__newindex = function(t, k, v) error('read only') end})\n"
                               "proxied = setmetatable({}, {__index = function(t, k) return k .. '!' end})"),
              0);
    EXPECT_TRUE(Global("guarded").Field("speed").IsNil());
    EXPECT_TRUE(errors.Has("field access", "no field speed"));
    Global("guarded").SetFieldInt("speed", 3);
    EXPECT_TRUE(errors.Has("field store", "read only"));
    EXPECT_TRUE(Global("proxied").Field("go").Equals("go!")) << "metamethods apply";
    EXPECT_EQ(context.GetTop(), 1);
}

namespace {

int g_entity = 0;
void* EntityFromId(int32_t id) {
    return id == 37 ? &g_entity : nullptr;
}
void* EntityFromTable(const cScriptValue& table) {
    return table.Field("Ptr").ToUserdata();
}
int32_t IdFromEntity(void* entity) {
    return entity == &g_entity ? 37 : 0;
}

} // namespace

TEST_F(ScriptValueTest, TypedValuesRoundTrip) {
    SetScriptEntityCallbacks(EntityFromId, EntityFromTable, IdFromEntity);
    context.Globals().SetFieldNewTable("saved");
    const cScriptValue saved = Global("saved");

    const cVector3 position{1, 2, 3};
    cMatrix4 matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix.m[r][c] = static_cast<float>(r * 10 + c);
    saved.SetTyped("Pos", cTypedValue::Pointer(kTypeVector3, &position));
    saved.SetTyped("M", cTypedValue::Pointer(kTypeMatrix4, &matrix));
    saved.SetTyped("Count", cTypedValue::IntAsText(42));
    saved.SetTyped("Who", cTypedValue::Entity(&g_entity));
    saved.SetTyped(cPropertyKey::Index(2), cTypedValue::Text("two"));
    saved.SetTyped("Nothing", cTypedValue());
    ASSERT_EQ(context.DoString("ok = saved.Pos[1] == 1 and saved.Pos[3] == 3 and saved.M[2][4] == 13 "
                               "and saved.Count == '42' and saved.Who == 37 and saved.Nothing == nil "
                               "and saved[2] == 'two'"),
              0);
    EXPECT_TRUE(Global("ok").ToBool());

    cVector3 readPosition;
    saved.GetChild("Pos").ReadInto(cTypedRef::Vector3(&readPosition));
    EXPECT_EQ(readPosition.y, 2.0f);
    cMatrix4 readMatrix;
    saved.GetChild("M").ReadInto(cTypedRef::Matrix4(&readMatrix));
    EXPECT_EQ(std::memcmp(&readMatrix, &matrix, sizeof matrix), 0);
    int32_t count = 0;
    saved.GetChild("Count").ReadInto(cTypedRef::IntAsText(&count));
    EXPECT_EQ(count, 42);
    void* who = nullptr;
    saved.GetChild("Who").ReadInto(cTypedRef::Entity(&who));
    EXPECT_EQ(who, &g_entity);
    cString text;
    saved.GetChild(cPropertyKey::FloatIndex(2.9f)).ReadInto(cTypedRef::String(&text));
    EXPECT_STREQ(text.CStr(), "two");

    ASSERT_EQ(context.DoString("odd = 42.7"), 0);
    Global("odd").ReadInto(cTypedRef::IntAsText(&count));
    EXPECT_EQ(count, 42);
    Global("missing").ReadInto(cTypedRef::IntAsText(&count));
    EXPECT_EQ(count, 0);
    Global("missing").ReadInto(cTypedRef::String(&text));
    EXPECT_STREQ(text.CStr(), "");

    // An entity's table names its entity too.
    saved.NewTableAt("Table");
    saved.GetChild("Table").SetFieldPointer("Ptr", &g_entity);
    who = nullptr;
    saved.GetChild("Table").ReadInto(cTypedRef::Entity(&who));
    EXPECT_EQ(who, &g_entity);
    EXPECT_TRUE(saved.GetChild(cPropertyKey::Index(0)).IsNil());
    EXPECT_EQ(context.GetTop(), 1);
}
