#include "script/ScriptTableWriter.h"

#include "core/math/Vector3.h"
#include "script/ScriptContext.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

TEST(ScriptTableWriter, WritesIntoLiveTables) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    {
        cScriptTableWriter writer(context.Globals());
        const cVector3 position{1.0f, 2.0f, 3.0f};
        writer.BeginTable("Scores");
        writer.WriteField("total", cTypedValue::Int(1200));
        writer.BeginTable(cPropertyKey::Index(2));
        writer.WriteField("pos", cTypedValue::Pointer(kTypeVector3, &position));
        writer.WriteField("code", cTypedValue::IntAsText(42));
        writer.EndTable();
        EXPECT_EQ(writer.Depth(), 2);
        writer.EndTable();
        // The root stays open.
        writer.EndTable();
        EXPECT_EQ(writer.Depth(), 1);
        writer.WriteField("After", cTypedValue::Bool(true));
    }
    EXPECT_EQ(lua_gettop(lua.Get()), 0);
    EXPECT_EQ(lua.Eval("Scores.total .. Scores[2].pos[3] .. Scores[2].code"), "1200342");
    EXPECT_EQ(lua.Eval("type(Scores[2].code)"), "string");
    EXPECT_EQ(lua.Eval("After"), "true");
}
