#include "script/ScriptTableReader.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three entities known by their ids 7, 8 and 9.
int gEntities[3];

void* EntityFromId(int32_t id) {
    return id >= 7 && id <= 9 ? &gEntities[id - 7] : nullptr;
}
void* EntityFromTable(const cScriptValue&) {
    return nullptr;
}
int32_t IdFromEntity(void* entity) {
    for (int i = 0; i < 3; ++i)
        if (entity == &gEntities[i]) return 7 + i;
    return 0;
}

class ScriptTableReaderTest : public ::testing::Test {
protected:
    ScriptTableReaderTest() {
        SetScriptEntityCallbacks(EntityFromId, EntityFromTable, IdFromEntity);
        context.Attach(lua.Get());
    }
    ~ScriptTableReaderTest() override { SetScriptEntityCallbacks(nullptr, nullptr, nullptr); }

    // Runs saved text through the runner into the state.
    void Load(const std::string& text) {
        cSavedTextRunner runner;
        ASSERT_TRUE(runner.Run(lua.Get(), text.data(), text.size())) << runner.ErrorText().CStr() << "\n" << text;
    }

    cLuaState lua;
    cScriptContext context;
};

struct cEveryType {
    cString text;
    int32_t small = 0;
    int32_t edge = 0;
    int32_t negative = 0;
    float half = 0.0f;
    float fraction = 0.0f;
    float nan = 0.0f;
    float inf = 0.0f;
    float minusInf = 0.0f;
    bool yes = false;
    bool no = true;
    void* entity = nullptr;
    cVector3 v3;
    float v2[2] = {};
    cVector4 v4;
    cMatrix4 m;
    int32_t asText = 0;
    int32_t indexed = 0;
    bool floatKeyed = false;
    int32_t deepest = 0;
};

constexpr int kNesting = 20;

void SaveState(cPropertySink& writer, const cEveryType& s) {
    writer.BeginTable("Save");
    writer.WriteField("text", cTypedValue::Text(s.text.CStr()));
    writer.WriteField("small", cTypedValue::Int(s.small));
    writer.WriteField("edge", cTypedValue::Int(s.edge));
    writer.WriteField("negative", cTypedValue::Int(s.negative));
    writer.WriteField("half", cTypedValue::Float(s.half));
    writer.WriteField("fraction", cTypedValue::Float(s.fraction));
    writer.WriteField("nan", cTypedValue::Float(s.nan));
    writer.WriteField("inf", cTypedValue::Float(s.inf));
    writer.WriteField("minusInf", cTypedValue::Float(s.minusInf));
    writer.WriteField("yes", cTypedValue::Bool(s.yes));
    writer.WriteField("no", cTypedValue::Bool(s.no));
    writer.WriteField("entity", cTypedValue::Entity(s.entity));
    writer.WriteField("v3", cTypedValue::Pointer(kTypeVector3, &s.v3));
    writer.WriteField("v2", cTypedValue::Pointer(kTypeVector2, s.v2));
    writer.WriteField("v4", cTypedValue::Pointer(kTypeVector4, &s.v4));
    writer.WriteField("m", cTypedValue::Pointer(kTypeMatrix4, &s.m));
    writer.WriteField("asText", cTypedValue::IntAsText(s.asText));
    writer.WriteField(cPropertyKey::Index(12), cTypedValue::Int(s.indexed));
    writer.WriteField(cPropertyKey::FloatIndex(3.0f), cTypedValue::Bool(s.floatKeyed));
    for (int i = 0; i < kNesting; ++i)
        writer.BeginTable(cPropertyKey::Index(1));
    writer.WriteField("deepest", cTypedValue::Int(s.deepest));
    for (int i = 0; i < kNesting; ++i)
        writer.EndTable();
    writer.EndTable();
}

void LoadState(cPropertyVisitor& reader, cEveryType& s) {
    reader.EnterTable("Save");
    reader.Read("text", cTypedRef::String(&s.text));
    reader.Read("small", cTypedRef::Int(&s.small));
    reader.Read("edge", cTypedRef::Int(&s.edge));
    reader.Read("negative", cTypedRef::Int(&s.negative));
    reader.Read("half", cTypedRef::Float(&s.half));
    reader.Read("fraction", cTypedRef::Float(&s.fraction));
    reader.Read("nan", cTypedRef::Float(&s.nan));
    reader.Read("inf", cTypedRef::Float(&s.inf));
    reader.Read("minusInf", cTypedRef::Float(&s.minusInf));
    reader.Read("yes", cTypedRef::Bool(&s.yes));
    reader.Read("no", cTypedRef::Bool(&s.no));
    reader.Read("entity", cTypedRef::Entity(&s.entity));
    reader.Read("v3", cTypedRef::Vector3(&s.v3));
    reader.Read("v2", cTypedRef::Vector2(s.v2));
    reader.Read("v4", cTypedRef::Vector4(&s.v4));
    reader.Read("m", cTypedRef::Matrix4(&s.m));
    reader.Read("asText", cTypedRef::IntAsText(&s.asText));
    reader.Read(cPropertyKey::Index(12), cTypedRef::Int(&s.indexed));
    reader.Read(cPropertyKey::FloatIndex(3.0f), cTypedRef::Bool(&s.floatKeyed));
    for (int i = 0; i < kNesting; ++i)
        reader.EnterTable(cPropertyKey::Index(1));
    reader.Read("deepest", cTypedRef::Int(&s.deepest));
    for (int i = 0; i < kNesting; ++i)
        reader.LeaveTable();
    reader.LeaveTable();
}

} // namespace

TEST_F(ScriptTableReaderTest, EveryTypeRoundTripsThroughTheRunner) {
    cEveryType saved;
    saved.text = "quote\" back\\ line\n\x01\x7f end";
    saved.small = -5;
    saved.edge = 16777216;
    saved.negative = -16777216;
    saved.half = 0.5f;
    saved.fraction = -1234.125f;
    saved.nan = std::numeric_limits<float>::quiet_NaN();
    saved.inf = std::numeric_limits<float>::infinity();
    saved.minusInf = -std::numeric_limits<float>::infinity();
    saved.yes = true;
    saved.no = false;
    saved.entity = &gEntities[1];
    saved.v3 = {1.5f, -2.0f, 3.25f};
    saved.v2[0] = 0.125f;
    saved.v2[1] = 9.0f;
    saved.v4 = {1.0f, 2.0f, 3.0f, -4.5f};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            saved.m.m[r][c] = static_cast<float>(r * 4 + c) - 7.5f;
    saved.asText = -42;
    saved.indexed = 99;
    saved.floatKeyed = true;
    saved.deepest = 31;

    cScriptTextBuffer buffer;
    {
        cScriptTextCapture capture(&buffer);
        cScriptTextWriter writer;
        SaveState(writer, saved);
    }
    Load(buffer.Text());
    const int top = lua_gettop(lua.Get());
    cEveryType loaded;
    loaded.m.m[0][0] = 100.0f;
    {
        cScriptTableReader reader(context.Globals());
        LoadState(reader, loaded);
        EXPECT_EQ(reader.Depth(), 1);
    }
    EXPECT_EQ(lua_gettop(lua.Get()), top);

    EXPECT_STREQ(loaded.text.CStr(), saved.text.CStr());
    EXPECT_EQ(loaded.small, saved.small);
    EXPECT_EQ(loaded.edge, saved.edge);
    EXPECT_EQ(loaded.negative, saved.negative);
    EXPECT_EQ(loaded.half, saved.half);
    EXPECT_EQ(loaded.fraction, saved.fraction);
    EXPECT_TRUE(std::isnan(loaded.nan));
    EXPECT_EQ(loaded.inf, saved.inf);
    EXPECT_EQ(loaded.minusInf, saved.minusInf);
    EXPECT_EQ(loaded.yes, saved.yes);
    EXPECT_EQ(loaded.no, saved.no);
    EXPECT_EQ(loaded.entity, saved.entity);
    EXPECT_EQ(loaded.v3, saved.v3);
    EXPECT_EQ(loaded.v2[0], saved.v2[0]);
    EXPECT_EQ(loaded.v2[1], saved.v2[1]);
    EXPECT_EQ(loaded.v4, saved.v4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(loaded.m.m[r][c], saved.m.m[r][c]) << r << c;
    EXPECT_EQ(loaded.asText, saved.asText);
    EXPECT_EQ(loaded.indexed, saved.indexed);
    EXPECT_EQ(loaded.floatKeyed, saved.floatKeyed);
    EXPECT_EQ(loaded.deepest, saved.deepest);
}

TEST_F(ScriptTableReaderTest, DefaultsAndPresence) {
    Load("Options = { zero = 0, off = false, name = 'x', Inner = { depth = 2 } }");
    cScriptTableReader reader(context.Globals());
    reader.EnterTable("Options");
    int32_t value = -1;
    reader.ReadOr("missing", cTypedRef::Int(&value), cTypedValue::Int(7));
    EXPECT_EQ(value, 7);
    reader.ReadOr("zero", cTypedRef::Int(&value), cTypedValue::Int(7));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(reader.HasField("off"));
    EXPECT_FALSE(reader.HasField("missing"));
    EXPECT_FALSE(reader.HasField(cPropertyKey::Index(1)));

    reader.EnterTable("Inner");
    reader.Read("depth", cTypedRef::Int(&value));
    EXPECT_EQ(value, 2);
    reader.LeaveTable();
    cString name;
    reader.Read("name", cTypedRef::String(&name));
    EXPECT_STREQ(name.CStr(), "x");
    reader.Read("missing", cTypedRef::String(&name));
    EXPECT_STREQ(name.CStr(), "");

    reader.LeaveTable();
    reader.LeaveTable();
    EXPECT_EQ(reader.Depth(), 0);
    reader.LeaveTable();
    EXPECT_FALSE(reader.HasField("Options"));
}

TEST_F(ScriptTableReaderTest, WrongShapesReadAsMissing) {
    Load("PlayerProfile = 5\n"
         "Shapes = { v = 'text', m = { 1, 2, 3, 4 }, short = { 1 }, n = 'abc', list = 7 }");
    cScriptTableReader reader(context.Globals());
    int32_t value = -1;
    reader.EnterTable("PlayerProfile");
    EXPECT_FALSE(reader.HasField("Name"));
    reader.ReadOr("Name", cTypedRef::Int(&value), cTypedValue::Int(3));
    EXPECT_EQ(value, 3);
    reader.EnterTable("Deeper");
    reader.Read("x", cTypedRef::Int(&value));
    EXPECT_EQ(value, 0);
    cTypedValueList list;
    list.count = 5;
    reader.ReadList(list);
    EXPECT_EQ(list.count, 0);
    reader.LeaveTable();
    reader.LeaveTable();

    reader.EnterTable("Shapes");
    const cVector3 fallback{1.0f, 2.0f, 3.0f};
    cVector3 v{9.0f, 9.0f, 9.0f};
    reader.ReadOr("v", cTypedRef::Vector3(&v), cTypedValue::Pointer(kTypeVector3, &fallback));
    EXPECT_EQ(v, fallback);
    v = {9.0f, 9.0f, 9.0f};
    reader.Read("v", cTypedRef::Vector3(&v));
    EXPECT_EQ(v, (cVector3{9.0f, 9.0f, 9.0f}));
    // Missing elements of a table read as 0.
    reader.Read("short", cTypedRef::Vector3(&v));
    EXPECT_EQ(v, (cVector3{1.0f, 0.0f, 0.0f}));

    const cMatrix4 identity;
    cMatrix4 m;
    m.m[2][2] = 5.0f;
    reader.ReadOr("m", cTypedRef::Matrix4(&m), cTypedValue::Pointer(kTypeMatrix4, &identity));
    EXPECT_EQ(m.m[2][2], 1.0f);
    reader.ReadOr("n", cTypedRef::Matrix4(&m), cTypedValue::Pointer(kTypeMatrix4, &identity));
    EXPECT_EQ(m.m[2][2], 1.0f);
    reader.LeaveTable();
    // The outer table is current again.
    EXPECT_TRUE(reader.HasField("Shapes"));
}

TEST_F(ScriptTableReaderTest, ReadListGivesKeysAndStopsWhenFull) {
    Load("Keys = { a = 1, x = 2, [2] = 3, [2.5] = 4, [true] = 5 }\n"
         "Many = { } for i = 1, 300 do Many[i] = i end");
    const int top = lua_gettop(lua.Get());
    cScriptTableReader reader(context.Globals());
    cTypedValueList list;
    reader.EnterTable("Keys");
    reader.ReadList(list);
    ASSERT_EQ(list.count, 4);
    int strings = 0;
    bool sawTwo = false;
    bool sawFraction = false;
    for (int i = 0; i < list.count; ++i) {
        const cTypedValue& entry = list.entries[i];
        if (entry.type == kTypeString) {
            ++strings;
            EXPECT_TRUE(std::string(entry.text) == "a" || std::string(entry.text) == "x");
        }
        if (entry.type == kTypeInt) sawTwo = entry.intValue == 2;
        if (entry.type == kTypeFloat) sawFraction = entry.floatValue == 2.5f;
    }
    EXPECT_EQ(strings, 2);
    EXPECT_TRUE(sawTwo);
    EXPECT_TRUE(sawFraction);
    reader.LeaveTable();

    reader.EnterTable("Many");
    reader.ReadList(list);
    EXPECT_EQ(list.count, cTypedValueList::kCapacity);
    reader.LeaveTable();
    EXPECT_EQ(lua_gettop(lua.Get()), top);
}

TEST_F(ScriptTableReaderTest, TheVisitorNameReleasesEveryOpenTable) {
    Load("A = { B = { C = { n = 5 } } }");
    const int top = lua_gettop(lua.Get());
    {
        cScriptTableVisitor visitor(context.Globals());
        visitor.EnterTable("A");
        visitor.EnterTable("B");
        EXPECT_EQ(visitor.Depth(), 3);
    }
    EXPECT_EQ(lua_gettop(lua.Get()), top);
}
