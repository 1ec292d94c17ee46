// Runs the input as the text of a player profile and reads its "Score" table as the profile reader
// does (the score files with one accumulated record per mission), then writes the result back.
#include "mission/ScoreFiles.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;

    MScoreFiles scores;
    {
        cScriptTableReader reader(context.Globals());
        reader.EnterTable("Score");
        scores.Read(reader, 2);
        reader.LeaveTable();
    }
    cScriptTextBuffer buffer;
    cScriptTextCapture capture(&buffer);
    cScriptTextWriter writer;
    writer.BeginTable("Score");
    scores.Write(writer);
    writer.EndTable();
    scores.GetMultiScoresSum();
    scores.GetCampaignTotal(cString("USN05"), 3, 3);
    return 0;
}
