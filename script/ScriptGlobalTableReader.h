#pragma once
// Reads chosen fields of one global table into a result list: the constructor pushes the table,
// Get pushes one field after another, and the destructor reads the fetched values into the list
// (tables down to depth 4) and pops them together with the table.
#include "script/ScriptArgList.h"

#include <cstdint>

class cScriptGlobalTableReader {
public:
    // The list must be attached to the state to read. The reader is invalid (and reads nothing)
    // when the global is nil or not a table.
    cScriptGlobalTableReader(const char* tableName, cScriptArgList& results);
    virtual ~cScriptGlobalTableReader();
    cScriptGlobalTableReader(const cScriptGlobalTableReader&) = delete;
    cScriptGlobalTableReader& operator=(const cScriptGlobalTableReader&) = delete;

    // Pushes table[key] (the key as a string).
    void Get(const char* key);

    bool IsValid() const { return valid; }

private:
    cScriptArgList& results;
    // Where the table lies relative to the top: -1 minus the fields fetched so far.
    int32_t tableIndex = -1;
    bool valid = false;
};
