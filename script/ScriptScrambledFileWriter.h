#pragma once
// The file writer of control presets: the text of its tables is scrambled on the way out
// (WriteScrambledText), while WriteRawText puts the plain header in front of it. A file written so
// reads back through RunFile with descrambling: the header, up to and including its first byte of
// value 1, turns into blanks, and the rest descrambles into compact Lua text.
#include "script/ScriptTextFileWriter.h"

class cScriptScrambledFileWriter : public cScriptTextFileWriter {
public:
    explicit cScriptScrambledFileWriter(const cString& path) : cScriptTextFileWriter(path) {}

    void BeginTable(cPropertyKey key) override;
    void EndTable() override;
    void WriteField(cPropertyKey key, cTypedValue value) override;
    // Writes the text to the file unchanged.
    void WriteRawText(const cString& text);
};
