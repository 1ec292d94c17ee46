// Runs the input as saved text in the game's script state and loads the table "Saved" as the saved
// caption sequence ("title", "status", "titleList"), then steps it for a few seconds: every saved
// part either loads into an entry and a countdown that run to their ends or is left out.
#include "FuzzGame.h"
#include "app/Game.h"
#include "mission/CaptionSequence.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;
    MCaptionSequence captions;
    int32_t calls = 0;
    captions.SetCaller([&calls](const cString&, const cScriptValueArray*) { ++calls; });
    captions.SetSkipTest([] { return false; });
    {
        cScriptTableReader reader(game.Context().Globals().Field("Saved"));
        captions.Load(reader);
    }
    // The loaded titles stay within their range while they play.
    float now = 0.0f;
    for (int32_t frame = 0; frame < 200; ++frame) {
        now += 0.05f;
        captions.Update(0.05f, now);
        const float alpha = captions.Shown().alpha;
        if (!(alpha >= 0.0f && alpha <= 1.0f)) __builtin_trap();
    }
    return 0;
}
