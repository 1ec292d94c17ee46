#pragma once
// Runs saved Lua text (profiles, options, checkpoints, mission saves, presets) so that it can do
// nothing but define data. The text runs in a sandbox state of its own, in a fresh environment that
// holds only harmless base functions, under an instruction budget and a memory cap; precompiled
// chunks are refused. Only when it ran to the end are the globals it assigned copied into the target
// state, and only as data (booleans, numbers, strings and tables of them): a failed or refused text
// leaves the target exactly as it was.
#include "core/String.h"

#include <cstddef>
#include <cstdint>

struct lua_State;

class cSavedTextRunner {
public:
    static constexpr int64_t kDefaultInstructionLimit = 50000000;
    static constexpr size_t kDefaultMemoryLimit = 64u * 1024u * 1024u;
    // Tables nested deeper than this fail the load; the writers nest a few levels.
    static constexpr int32_t kMaxDepth = 200;

    // Runs the text; true when it ran and its globals were copied into target. chunkName names the
    // chunk in error texts (null gives "saved text").
    bool Run(lua_State* target, const char* text, size_t length, const char* chunkName = nullptr);

    // Reads the file through the file system and runs it as Run does; with descramble the file is a
    // scrambled preset (DescrambleScriptText). A missing or empty file fails.
    bool RunFile(lua_State* target, const cString& name, bool descramble);

    // Why the last Run failed; empty after a success.
    const cString& ErrorText() const { return errorText; }

    void SetInstructionLimit(int64_t limit) { instructionLimit = limit; }
    void SetMemoryLimit(size_t bytes) { memoryLimit = bytes; }

private:
    int64_t instructionLimit = kDefaultInstructionLimit;
    size_t memoryLimit = kDefaultMemoryLimit;
    cString errorText;
};
