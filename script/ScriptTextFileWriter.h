#pragma once
// A Lua-text writer whose text goes to a file of its own (opened "wb", so line ends stay single line
// feeds) instead of the save data. It holds the file from construction to destruction and points the
// text target at it only for the length of each operation, so writers of different kinds can be
// used one after the other. When the file cannot be opened, nothing is written.
#include "core/String.h"
#include "script/ScriptTextWriter.h"

#include <cstdio>
#include <memory>

class cScriptTextFileWriter : public cScriptTextWriter {
public:
    explicit cScriptTextFileWriter(const cString& path);

    bool IsOpen() const { return file != nullptr; }

    void BeginTable(cPropertyKey key) override;
    void EndTable() override;
    void WriteField(cPropertyKey key, cTypedValue value) override;

protected:
    std::FILE* File() const { return file.get(); }

private:
    struct cCloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, cCloseFile> file;
};
