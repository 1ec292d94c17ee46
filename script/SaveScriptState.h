#pragma once
// The save data's own script state: a loaded save text runs here, and the readers of the profile,
// the options and the checkpoints take its tables from it. Every run starts from a fresh state with
// the base library only, and the text runs through the saved-text runner (cSavedTextRunner), so it
// can define data and nothing else; a text that fails, or is refused, leaves no state behind. The application
// hands one to the save data when it makes it (cSaveData::SetTextRunner).
#include "files/SaveTextRunner.h"
#include "script/ScriptContext.h"

class cSaveScriptState : public cSaveTextRunner {
public:
    bool Run(const uint8_t* text, int32_t size) override;

    // The state of the last load that ran; empty after a failed one.
    cScriptContext& Context() { return context; }

private:
    cScriptContext context;
};

// The script state of the save data's last load, or null when there is no save data or it runs its
// text elsewhere.
cScriptContext* GetSaveScriptContext();
