#pragma once
// The library's diagnostic log: UTF-8 lines appended to "log.txt" in the current folder, the file
// opened and closed for every write. It is off until EnableLog switches it on; off, every call
// returns at once.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Mutex.h"
#include "online/stdnet/Singleton.h"
#include "online/stdnet/String.h"

namespace xqstdnet {

class ZUtf8Buffer;

class ZLog : public ZMemoryPooledObject, public TSingleton<ZLog> {
public:
    ZLog();
    // Switches the log off when it is the one in use (the library's shut-down deletes it).
    ~ZLog() override;
    void WriteLine(const ZString& text);
    void WriteString(const ZString& text);
    void Write(const ZUtf8Buffer& bytes);
    const ZString& GetFileName() const { return fileName; }

private:
    ZString fileName;
    ZMutex mutex;
};

void EnableLog(bool on);
bool IsLogEnabled();
void LogLine(const ZString& text);
void LogBuffer(const ZUtf8Buffer& bytes);

} // namespace xqstdnet
