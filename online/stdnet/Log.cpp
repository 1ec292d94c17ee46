#include "online/stdnet/Log.h"

#include "online/stdnet/DateTime.h"
#include "online/stdnet/FileWriter.h"
#include "online/stdnet/Utf8Buffer.h"

namespace xqstdnet {

namespace {
// The log in use; null while the log is off.
ZLog* activeLog = nullptr;
} // namespace

ZLog::ZLog() : fileName("log.txt") {}

ZLog::~ZLog() {
    if (activeLog == this) activeLog = nullptr;
}

void ZLog::WriteLine(const ZString& text) {
    ZUtf8Buffer bytes(1024);
    bytes.AppendString(text);
    bytes.AppendText("\r\n");
    Write(bytes);
}

void ZLog::WriteString(const ZString& text) {
    ZUtf8Buffer bytes(1024);
    bytes.AppendString(text);
    Write(bytes);
}

void ZLog::Write(const ZUtf8Buffer& bytes) {
    if (!fileName.HasText()) return;
    char path[1024];
    fileName.ToAnsi(path, sizeof(path));
    mutex.Lock();
    {
        ZFileWriter writer(path, true);
        if (!writer.HasFailed()) {
            writer.Write(bytes.GetData(), static_cast<uint32_t>(bytes.GetLength()));
            writer.Flush();
        }
    }
    mutex.Unlock();
}

void EnableLog(bool on) {
    if (activeLog && !on) {
        activeLog = nullptr;
    } else if (!activeLog && on) {
        activeLog = TSingleton<ZLog>::GetInstance();
        if (!activeLog) return;
        activeLog->WriteLine(ZString("---------------------------------------------------------------------"));
        activeLog->WriteLine(ZString("Log started on ").Concat(ZDateTime::Now().Format()));
    }
}

bool IsLogEnabled() { return activeLog != nullptr; }

void LogLine(const ZString& text) {
    if (activeLog) activeLog->WriteLine(text);
}

void LogBuffer(const ZUtf8Buffer& bytes) {
    if (activeLog) activeLog->Write(bytes);
}

} // namespace xqstdnet
