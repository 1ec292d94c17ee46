#include "script/SaveTree.h"

#include "script/SavedTextRunner.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptFunctionNames.h"
#include "script/ScriptTableText.h"
#include "script/ScriptTextTarget.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entities of the tests: entity n sits at kEntities[n], its id is n.
char kEntities[400];

void* EntityFromId(int32_t id) {
    return id > 0 && id < 400 ? &kEntities[id] : nullptr;
}
int32_t IdFromEntity(void* entity) {
    const char* at = static_cast<const char*>(entity);
    return at >= kEntities && at < kEntities + 400 ? static_cast<int32_t>(at - kEntities) : 0;
}

int PushEntity(lua_State* L) {
    const int id = static_cast<int>(lua_tonumber(L, 1));
    lua_pushlightuserdata(L, id < 0 ? nullptr : EntityFromId(id));
    return 1;
}

class SaveTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScriptEntityCallbacks(EntityFromId, nullptr, IdFromEntity);
        for (lua_State* L : {live.Get(), loaded.Get()}) {
            lua_register(L, "Entity", PushEntity);
            lua_pushcfunction(L, [](lua_State* called) {
                lua_pushinteger(called, IdFromEntity(lua_touserdata(called, 1)));
                lua_pushboolean(called, lua_touserdata(called, 1) == nullptr);
                return 2;
            });
            lua_setglobal(L, "IdOf");
        }
    }
    void TearDown() override {
        SetScriptEntityCallbacks(nullptr, nullptr, nullptr);
        GetScriptFunctionNames()->Clear();
    }

    // Encodes the live state, writes its saved globals as the mission save does and restores it.
    std::string SaveLive() {
        SaveTree::CollectFunctionNames(live.Get());
        SaveTree::Prepare(live.Get());
        std::string text;
        {
            cScriptTextBuffer buffer;
            cScriptTextCapture capture(&buffer);
            lua_State* L = live.Get();
            for (const char* name : {"Mission", "MissionGlobals", "MessageSender", "thisTable"}) {
                lua_getglobal(L, name);
                if (lua_istable(L, -1)) {
                    cScriptTextTarget::Get().Write(std::string(name) + " =\n");
                    ScriptTableWriteAt(L, -1, 0, 16);
                } else {
                    std::string value;
                    ScriptTableWriteValueAt(value, L, -1);
                    cScriptTextTarget::Get().Write(std::string(name) + " = " + value + "\n");
                }
                lua_pop(L, 1);
            }
            text = buffer.Text();
        }
        encoded = Snapshot(live);
        SaveTree::Restore(live.Get());
        GetScriptFunctionNames()->Clear();
        return text;
    }
    // The texts of the saved values while they are encoded, read between Prepare and Restore.
    std::string Snapshot(cLuaState& lua) {
        return lua.Eval("tostring(Mission.self) .. ' ' .. tostring(MissionGlobals.shared) .. ' ' .. "
                        "tostring(Mission.unit) .. ' ' .. tostring(Mission.ptr) .. ' ' .. tostring(Mission.none) .. "
                        "' ' .. tostring(Mission.OnDone) .. ' ' .. tostring(Mission.lambda)");
    }
    // Runs the saved text into the loaded state as a restore does, after its script defined its functions.
    bool Load(const std::string& text) {
        cSavedTextRunner runner;
        if (!runner.Run(loaded.Get(), text.data(), text.size())) return false;
        SaveTree::CollectFunctionNames(loaded.Get());
        SaveTree::Restore(loaded.Get());
        GetScriptFunctionNames()->Clear();
        return true;
    }
    static const char* MissionScript() {
        return "function OnDone() return 'done' end\n"
               "thisTable = { ['12'] = { ID = 12, Name = 'boat' }, ['300'] = { ID = 300 } }\n"
               "thisTable['12'].Ptr = Entity(12)\n"
               "local shared = { hits = 3 }\n"
               "Mission = { name = 'm1', shared = shared, unit = thisTable['12'], ptr = Entity(300),\n"
               "            none = Entity(-1), OnDone = OnDone, lambda = function() end, list = { {}, {} } }\n"
               "Mission.self = Mission\n"
               "Mission.list[2].back = Mission.list\n"
               "MissionGlobals = { shared = shared }\n";
    }

    cLuaState live;
    cLuaState loaded;
    std::string encoded;
};

} // namespace

TEST_F(SaveTreeTest, EncodesSharedTablesPointersAndFunctions) {
    ASSERT_TRUE(live.Run(MissionScript()));
    const std::string text = SaveLive();
    EXPECT_EQ(encoded, "_t_|Mission _t_|Mission|shared _t_|thisTable|12 _p_300 _p_x _f_OnDone _f_");
    EXPECT_NE(text.find("\t[\"back\"] = \"_t_|Mission|list\""), std::string::npos) << text;
    EXPECT_NE(text.find("[\"Ptr\"] = \"_p_12\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"__\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 10), "Mission =\n");
    EXPECT_NE(text.find("MessageSender = nil\n"), std::string::npos);

    // The live state is as it was: tables, pointers and functions again, and no mark left.
    ASSERT_TRUE(
        live.Run("assert(Mission.self == Mission and MissionGlobals.shared == Mission.shared)\n"
                 "assert(Mission.unit == thisTable['12'] and Mission.OnDone == OnDone)\n"
                 "assert(IdOf(Mission.ptr) == 300 and select(2, IdOf(Mission.none)))\n"
                 "assert(Mission.lambda == nil and Mission.list[2].back == Mission.list)\n"
                 "for _, t in pairs({Mission, MissionGlobals, Mission.list[1], thisTable, thisTable['12']}) do\n"
                 "  assert(t.__ == nil and t._R_ == nil) end\n"
                 "assert(__ == '')"));
}

TEST_F(SaveTreeTest, SavedTextRestoresTheGraphInAnotherState) {
    ASSERT_TRUE(live.Run(MissionScript()));
    const std::string text = SaveLive();
    ASSERT_TRUE(loaded.Run("function OnDone() return 'again' end"));
    ASSERT_TRUE(Load(text)) << text;
    EXPECT_TRUE(loaded.Run("assert(Mission.self == Mission and MissionGlobals.shared == Mission.shared)\n"
                           "assert(Mission.shared.hits == 3 and Mission.name == 'm1')\n"
                           "assert(Mission.unit == thisTable['12'] and IdOf(thisTable['12'].Ptr) == 12)\n"
                           "assert(Mission.OnDone() == 'again' and Mission.lambda == nil)\n"
                           "assert(IdOf(Mission.ptr) == 300 and select(2, IdOf(Mission.none)))\n"
                           "assert(Mission.list[2].back == Mission.list and MessageSender == nil)\n"
                           "assert(Mission._R_ == nil and Mission.list._R_ == nil and thisTable._R_ == nil)"));
}

TEST_F(SaveTreeTest, MissionTableReachableFromAnOrdinaryGlobalIsSavedAsItsReference) {
    ASSERT_TRUE(live.Run("Data = { links = {} }\n"
                         "MissionGlobals = { n = 1 }\n"
                         "Data.links.globals = MissionGlobals\n"
                         "Data.links.self = Data\n"
                         "Mission = { data = Data.links }"));
    const std::string text = SaveLive();
    EXPECT_NE(text.find("MissionGlobals = \"_t_|Data|links|globals\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[\"data\"] = \"_t_|Data|links\""), std::string::npos) << text;
    EXPECT_TRUE(live.Run("assert(MissionGlobals == Data.links.globals and Mission.data == Data.links)\n"
                         "assert(Data.__ == nil and Data.links.__ == nil and MissionGlobals.__ == nil)"));
}

TEST_F(SaveTreeTest, NumericKeysGiveTheirSegments) {
    ASSERT_TRUE(live.Run("Mission = { [2] = {}, [2.5] = {}, [-7] = {} }\n"
                         "Mission[2].up = Mission[2]\n"
                         "Mission[2.5].up = Mission[2.5]\n"
                         "Mission[-7].up = Mission[-7]"));
    const std::string text = SaveLive();
    EXPECT_NE(text.find("\"_t_|Mission|#2\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"_t_|Mission|#2.500000\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"_t_|Mission|#-7\""), std::string::npos) << text;
    EXPECT_TRUE(live.Run("for _, k in ipairs({2, 2.5, -7}) do assert(Mission[k].up == Mission[k]) end"));
}

// Marker texts as they come from a saved text, resolved on their own.
TEST_F(SaveTreeTest, MarkerTexts) {
    const struct {
        const char* text;
        const char* check;
    } rows[] = {
        {"'_P_X'", "type(v) == 'userdata' and select(2, IdOf(v))"},
        {"'_p_7'", "IdOf(v) == 7"},
        {"'_p_junk'", "type(v) == 'userdata' and select(2, IdOf(v))"},
        {"'_t_'", "v == _G"},
        {"'_T_|Data|#1'", "v == Data[1]"},
        {"'_t_|Data|#1.000000'", "v == Data[1]"},
        {"'_t_|Data|name'", "v == nil"},
        {"'_t_|Data|name|deeper'", "v == nil"},
        {"'_t_|Nowhere|x'", "v == nil"},
        {"'_t_||||'", "v == nil"},
        {"'_f_Fn'", "v == Fn"},
        {"'_f_'", "v == nil"},
        {"'_f_Data'", "v == nil"},
        {"'_tx_abc'", "v == '_tx_abc'"},
        {"'_t'", "v == '_t'"},
        {"''", "v == ''"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(loaded.Run(std::string("function Fn() end\nData = { { }, name = 'x' }\nHolder = { v = ") +
                               row.text + " }"));
        SaveTree::Restore(loaded.Get());
        EXPECT_TRUE(loaded.Run(std::string("local v = Holder.v\nassert(") + row.check + ")")) << row.text;
        EXPECT_EQ(lua_gettop(loaded.Get()), 0);
    }
}

TEST_F(SaveTreeTest, DeepAndCyclicOrdinaryTablesAreMarkedAndClearedWithoutEndlessDescent) {
    ASSERT_TRUE(live.Run("Ring = { }\nRing.next = { next = Ring }\n"
                         "Deep = { }\nlocal t = Deep\nfor i = 1, 20000 do t.child = { }; t = t.child end\n"
                         "Mission = { ring = Ring.next, deep = Deep }"));
    SaveLive();
    EXPECT_TRUE(live.Run("assert(Ring.__ == nil and Ring.next.__ == nil and Mission.ring == Ring.next)\n"
                         "local t = Deep\nwhile t do assert(t.__ == nil and t._R_ == nil); t = t.child end"));

    // A saved text nesting deeper than the walks go is refused or restored without a crash.
    std::string deep = "Mission = ";
    for (int i = 0; i < 300; ++i)
        deep += "{ x = ";
    deep += "'_f_print'";
    for (int i = 0; i < 300; ++i)
        deep += " }";
    EXPECT_FALSE(Load(deep));
}
