#pragma once
// The game object of one fuzz input, with its script context open on the base table. The game's
// teardown drops small releases, as the process's teardown does: closing the script state first
// gives back every block the input made the game take, so a long fuzzing run does not grow.
#include "app/Game.h"
#include "script/ScriptContext.h"

class cFuzzGame {
public:
    cFuzzGame() : game(cString()) { open = game.Context().Open(cScriptContext::kMaskBaseTable); }
    ~cFuzzGame() { game.Context().Close(); }
    cFuzzGame(const cFuzzGame&) = delete;
    cFuzzGame& operator=(const cFuzzGame&) = delete;

    bool IsOpen() const { return open; }
    GGame& Game() { return game; }

private:
    GGame game;
    bool open = false;
};
