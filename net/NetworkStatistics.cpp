#include "net/NetworkStatistics.h"


#include <cstdio>
#include <string>

void cNetworkStatistics::SetLogName(const cString& name) {
    std::string safe = name.CStr() ? name.CStr() : "";
    for (char& c : safe)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    logName = cString(safe.c_str());
}

cString cNetworkStatistics::LogFileName(const cString& name, bool host, bool sent, const std::tm& when) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%d-%d-%d-%d", when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min,
                  when.tm_sec);
    cString file("ns_");
    file.Append(name);
    file.Append(host ? "_server" : "_client");
    file.Append(sent ? "_send_" : "_recv_");
    file.Append(stamp);
    file.Append(".csv");
    return file;
}

bool cNetworkStatistics::OpenNetLogFiles(bool host) {
    if (logging) {
        sentLog = cFileRef();
        receivedLog = cFileRef();
        logging = false;
        return logging;
    }
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    gmtime_r(&now, &when);
    // A log that cannot be opened stays closed; the switch still turns, as the rows are only
    // written where a file is open.
    sentLog.Open(LogFileName(logName, host, true, when), cFileArchive::kModeWrite);
    receivedLog.Open(LogFileName(logName, host, false, when), cFileArchive::kModeWrite);
    logging = true;
    return logging;
}
