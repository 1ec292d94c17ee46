#include "script/ScriptTextFileWriter.h"

#include "script/ScriptTextTarget.h"

namespace {

// Points the text target at a file for one operation.
class cFileScope {
public:
    explicit cFileScope(std::FILE* file) { cScriptTextTarget::Get().SetFile(file); }
    ~cFileScope() { cScriptTextTarget::Get().SetFile(nullptr); }
    cFileScope(const cFileScope&) = delete;
    cFileScope& operator=(const cFileScope&) = delete;
};

} // namespace

cScriptTextFileWriter::cScriptTextFileWriter(const cString& path) : file(std::fopen(path.CStr(), "wb")) {}

void cScriptTextFileWriter::BeginTable(cPropertyKey key) {
    if (!file) return;
    cFileScope scope(file.get());
    cScriptTextWriter::BeginTable(key);
}

void cScriptTextFileWriter::EndTable() {
    if (!file) return;
    cFileScope scope(file.get());
    cScriptTextWriter::EndTable();
}

void cScriptTextFileWriter::WriteField(cPropertyKey key, cTypedValue value) {
    if (!file) return;
    cFileScope scope(file.get());
    cScriptTextWriter::WriteField(key, value);
}
