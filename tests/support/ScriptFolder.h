#pragma once
// A small data folder for the script tests: a temporary folder mounted as the program folder of a
// fresh file system, filled with script files as the data names them (mixed case, either
// separator); and a collector of the script errors reported while it lives.
#include "files/FileSystemX86.h"
#include "script/ScriptCore.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

class cScriptFolder {
public:
    cScriptFolder() : fileSystem(std::make_unique<cFileSystemX86>()) {
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);
    }

    // Writes a file under its name on disk (separators "/" only: the disk keeps the case).
    void Write(const std::string& name, const std::string& text) const { folder.Write(name, text); }
    cFileSystem* FileSystem() const { return fileSystem.get(); }

private:
    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
};

class cScriptErrorCapture {
public:
    struct cError {
        std::string chunk;
        std::string message;
    };

    cScriptErrorCapture() {
        Errors().clear();
        SetScriptErrorHook([](const char* chunk, const char* message) { Errors().push_back({chunk, message}); });
    }
    ~cScriptErrorCapture() { SetScriptErrorHook(nullptr); }
    cScriptErrorCapture(const cScriptErrorCapture&) = delete;
    cScriptErrorCapture& operator=(const cScriptErrorCapture&) = delete;

    static std::vector<cError>& Errors() {
        static std::vector<cError> errors;
        return errors;
    }
    int32_t Count() const { return static_cast<int32_t>(Errors().size()); }
    // Whether an error of that chunk holds text in its message.
    bool Has(const std::string& chunk, const std::string& text) const {
        for (const cError& error : Errors())
            if (error.chunk == chunk && error.message.find(text) != std::string::npos) return true;
        return false;
    }
};
