#include "script/ScriptScrambledFileWriter.h"

#include "script/ScriptTextTarget.h"

namespace {

class cScrambleScope {
public:
    cScrambleScope() { cScriptTextTarget::Get().SetScramble(true); }
    ~cScrambleScope() { cScriptTextTarget::Get().SetScramble(false); }
    cScrambleScope(const cScrambleScope&) = delete;
    cScrambleScope& operator=(const cScrambleScope&) = delete;
};

} // namespace

void cScriptScrambledFileWriter::BeginTable(cPropertyKey key) {
    cScrambleScope scope;
    cScriptTextFileWriter::BeginTable(key);
}

void cScriptScrambledFileWriter::EndTable() {
    cScrambleScope scope;
    cScriptTextFileWriter::EndTable();
}

void cScriptScrambledFileWriter::WriteField(cPropertyKey key, cTypedValue value) {
    cScrambleScope scope;
    cScriptTextFileWriter::WriteField(key, value);
}

void cScriptScrambledFileWriter::WriteRawText(const cString& text) {
    if (File()) std::fwrite(text.CStr(), 1, static_cast<size_t>(text.Length()), File());
}
