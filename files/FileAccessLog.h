#pragma once
// The file-access log: created by the application's Init when the switch "filelog" is given. It
// opens no file and writes nothing; while it exists the file system writes its trace lines.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

class cFileAccessLog : public cRegisteredSingleton<cFileAccessLog> {
public:
    explicit cFileAccessLog(const cString& name);
    ~cFileAccessLog() override;

    const cString& Name() const { return name; }

private:
    cString name;
};
