#include "script/SaveScriptState.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextWriter.h"
#include "support/SaveFolderFixture.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// Loads run through the real script state.
class SaveScriptStateTest : public tSaveFolderTest<> {
protected:
    void SetUp() override {
        tSaveFolderTest::SetUp();
        saves->SetTextRunner(std::make_unique<cSaveScriptState>());
        runner = nullptr;
    }

    lua_State* State() {
        cScriptContext* context = GetSaveScriptContext();
        return context ? context->State() : nullptr;
    }

    // The global table's field as text ("nil" when either is missing).
    std::string Field(const char* table, const char* field) {
        lua_State* state = State();
        lua_getglobal(state, table);
        std::string text = "nil";
        if (lua_istable(state, -1)) {
            lua_getfield(state, -1, field);
            if (!lua_isnil(state, -1)) text = lua_tostring(state, -1);
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        return text;
    }

    bool IsGlobalNil(const char* name) {
        lua_getglobal(State(), name);
        const bool isNil = lua_isnil(State(), -1);
        lua_pop(State(), 1);
        return isNil;
    }
};

} // namespace

TEST_F(SaveScriptStateTest, EachLoadRunsInAFreshStateOfItsOwn) {
    ASSERT_EQ(SaveNewSlot("slot", "Save = {Mission = 3}", "PlayerProfile = {Name = \"Ann\"} return 1, 2"),
              cSaveData::kStatusIdle);
    saves->RequestLoad("slot", cSaveData::kKindPlayer);
    saves->Update();
    ASSERT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    ASSERT_NE(State(), nullptr);
    EXPECT_EQ(Field("PlayerProfile", "Name"), "Ann");
    EXPECT_EQ(lua_gettop(State()), 0);
    // The base library only.
    EXPECT_FALSE(IsGlobalNil("pairs"));
    EXPECT_TRUE(IsGlobalNil("table"));
    EXPECT_TRUE(IsGlobalNil("os"));

    saves->LoadNow("slot", cSaveData::kKindQuick);
    ASSERT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    EXPECT_EQ(Field("Save", "Mission"), "3");
    EXPECT_TRUE(IsGlobalNil("PlayerProfile"));
}

TEST_F(SaveScriptStateTest, ATextThatFailsLeavesNoState) {
    ASSERT_TRUE(saves->CreateSlotFolder("slot"));
    documents.Write(InSlot("slot", "player"), "Options = {Volume = 3}");
    for (const char* text : {"Options = {", "Options = {} error('stopped')"}) {
        saves->LoadNow("slot", cSaveData::kKindPlayer);
        ASSERT_NE(State(), nullptr);
        ASSERT_EQ(Field("Options", "Volume"), "3");
        documents.Write(InSlot("slot", "quick"), text);
        saves->RequestLoad("slot", cSaveData::kKindQuick);
        saves->Update();
        EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed) << text;
        EXPECT_EQ(Message(), "globals.loadfailed 0 0 1");
        EXPECT_EQ(State(), nullptr) << text;
    }
}

TEST_F(SaveScriptStateTest, WriterTextRoundTripsThroughTheContainer) {
    ASSERT_TRUE(saves->CreateSlotFolder("slot"));
    saves->RequestSave("slot", cSaveData::kKindPlayer);
    saves->Update();
    ASSERT_TRUE(saves->IsReadyForText());
    {
        // The writers' default output is the save data being written.
        cScriptTextWriter writer;
        writer.BeginTable("PlayerProfile");
        writer.WriteField("Name", cTypedValue::Text("Ann \"The Ace\"\n\\"));
        writer.BeginTable("Achievements");
        for (const char* code : {"ACH_\"1\"", "ACH_2"})
            writer.WriteField(code, cTypedValue::Bool(true));
        writer.EndTable();
        writer.EndTable();
    }
    saves->Update();
    ASSERT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);

    saves->LoadNow("slot", cSaveData::kKindPlayer);
    ASSERT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    cScriptContext* context = GetSaveScriptContext();
    ASSERT_NE(context, nullptr);
    cScriptTableReader reader(context->Globals());
    reader.EnterTable("PlayerProfile");
    cString name;
    reader.Read("Name", cTypedRef::String(&name));
    EXPECT_STREQ(name.CStr(), "Ann \"The Ace\"\n\\");
    reader.EnterTable("Achievements");
    cTypedValueList codes;
    reader.ReadList(codes);
    ASSERT_EQ(codes.count, 2);
    for (int32_t i = 0; i < codes.count; ++i) {
        bool got = false;
        reader.Read(codes.entries[i].text, cTypedRef::Bool(&got));
        EXPECT_TRUE(got) << codes.entries[i].text;
    }
}

TEST_F(SaveScriptStateTest, HostileSaveTextsAreRefused) {
    cScriptErrorCapture errors;
    ASSERT_TRUE(saves->CreateSlotFolder("slot"));
    for (const char* text : {"PlayerProfile = {} os.execute('true')", "PlayerProfile = {} while true do end",
                             "PlayerProfile = {} loadstring('x = 1')()", "\x1bLua"}) {
        ASSERT_EQ(Save("slot", cSaveData::kKindPlayer, text), cSaveData::kStatusIdle);
        saves->LoadNow("slot", cSaveData::kKindPlayer);
        EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed) << text;
        EXPECT_EQ(State(), nullptr) << text;
    }
    EXPECT_EQ(errors.Count(), 4);
}
