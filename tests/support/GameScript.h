#pragma once
// A game object whose script context has a state of its own, for the tests of game code that
// reads the game's script tables: data scripts run in it, and Lua expressions read back what the
// code left there. Lists of keys come back sorted and joined by commas.
#include "app/Game.h"
#include "script/ScriptContext.h"
#include "support/ScriptText.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

class cGameScript {
public:
    cGameScript() : game("") {
        // As in a loaded scene: what the game code's units post about themselves takes effect.
        game.state = cGameFlow::kStateSceneLoaded;
        EXPECT_TRUE(game.Context().Open(cScriptContext::kMaskBaseTable));
        Run("function Keys(t)\n"
            "  if type(t) ~= 'table' then return type(t) end\n"
            "  local k = {}\n"
            "  for key in pairs(t) do k[#k + 1] = tostring(key) end\n"
            "  table.sort(k)\n"
            "  return table.concat(k, ',')\n"
            "end\n");
    }

    // Runs a chunk; false when it failed.
    bool Run(const std::string& text) { return RunScriptText(game.Context(), text); }

    // The value of a Lua expression as text ("nil" for nil).
    std::string Text(const std::string& expression) { return ScriptExpressionText(game.Context(), expression); }

    // The sorted keys of the global table name, or the type of a global that is not a table.
    std::string Keys(const std::string& name) { return Text("Keys(" + name + ")"); }

    cScriptContext& Context() { return game.Context(); }
    GGame& Game() { return game; }

private:
    GGame game;
};
