#include "files/FileAccessLog.h"

#include "files/FileSystem.h"

cFileAccessLog::cFileAccessLog(const cString& name) : name(name) {
    if (cFileSystem* fs = GetFileSystem()) fs->SetFileAccessLog(true);
}

cFileAccessLog::~cFileAccessLog() {
    if (cFileSystem* fs = GetFileSystem()) fs->SetFileAccessLog(false);
}
