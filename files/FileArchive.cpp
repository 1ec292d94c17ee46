#include "files/FileArchive.h"

bool cFileArchive::MakeSystemPath(cString& out, const cString& name) {
    out = name;
    return true;
}

bool cFileArchive::FindFile(const cString& name, cString& found) {
    if (!FileExists(name)) return false;
    found = name;
    return true;
}
