#pragma once
// The debug output sink: the engine's debug texts may be handed to it, and it writes nothing in
// this configuration. Made on first use (GetDebugOutput); the application's Deinit deletes it.
#include "core/Singleton.h"

class cDebugOutput : public cSingleton<cDebugOutput> {
public:
    cDebugOutput() = default;
    ~cDebugOutput() override = default;
};

cDebugOutput* GetDebugOutput();
