#include "script/SaveScriptState.h"
#include "support/SaveFolderFixture.h"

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
