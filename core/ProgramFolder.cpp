#include "core/ProgramFolder.h"

#include "platform/process/ProcessPaths.h"

namespace {

cString g_programFolder;

} // namespace

void SetProgramFolder() {
    std::string path;
    if (!platform::GetProgramPath(path)) {
        g_programFolder = cString();
        return;
    }
    path.erase(path.find_last_of('/') + 1);
    g_programFolder = cString(path.c_str());
}

const cString& GetProgramFolder() {
    return g_programFolder;
}
