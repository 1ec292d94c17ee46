#pragma once
// The game's script context: the game registers it while it exists, and the class registries, the
// effect library and the localised texts read their tables through it.
class cScriptContext;

// The registered context while its script state is open, else null.
cScriptContext* GetGameScriptContext();
// Registers the game's context (null when the game goes).
void SetGameScriptContext(cScriptContext* context);
