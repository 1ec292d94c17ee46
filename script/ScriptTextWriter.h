#pragma once
// Writes nested named values as Lua table text: each top-level table or field becomes a global
// assignment, nested keys are bracketed ("[\"name\"] = ", "[3] = "), one tab per level of nesting.
// Running the text defines one global per top-level key; cScriptTableReader reads it back. Text
// goes out through the process-wide cScriptTextTarget.
//
// Every piece that could break the text is made safe: strings and name keys pass through one
// escaper, non-finite floats are written as expressions, and a key that cannot be written (a
// top-level name that is not a Lua name, a float key that is not finite, an unknown key kind) drops
// that field or table instead of corrupting the whole text. A closing call without an open table is
// ignored.
#include "core/properties/PropertySink.h"

#include <string>

class cScriptTextWriter : public cPropertySink {
public:
    void BeginTable(cPropertyKey key) override;
    void EndTable() override;
    void WriteField(cPropertyKey key, cTypedValue value) override;

    int32_t Depth() const { return depth; }

    // The text of one value as a field would hold it; false for types that have no text (none, and
    // vectors or matrices without a pointer).
    static bool WriteValue(std::string& piece, cTypedValue value);

protected:
    static void WriteIndent(std::string& piece, int32_t n);
    static void WriteLineEnd(std::string& piece, bool topLevel);
    // False when the key cannot be written at this depth.
    bool WriteKey(std::string& piece, cPropertyKey key) const;
    static void WriteText(const std::string& piece);

private:
    int32_t depth = 0;
    // Tables opened under a key that could not be written: their contents are dropped too.
    int32_t skipped = 0;
};
