#pragma once
// Minimal: counts the overlays it was asked to draw and switches the traffic log files on and off;
// it lacks the counters, the capture of datagrams, the rows written to the logs and the overlay.
//
// The network statistics, created by the application's Init when absent and deleted by its Deinit;
// while it exists its overlay is drawn each frame.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "files/FileRef.h"

#include <cstdint>
#include <ctime>

class cNetworkStatistics : public cRegisteredSingleton<cNetworkStatistics> {
public:
    cNetworkStatistics() = default;
    ~cNetworkStatistics() override = default;

    // Draws the statistics overlay of the frame.
    void DrawOverlay() { ++overlaysDrawn; }
    int32_t OverlaysDrawn() const { return overlaysDrawn; }

    // The text placed into the traffic logs' file names. Path separators in it become "_": a
    // script names a log, never a folder.
    void SetLogName(const cString& name);
    const cString& LogName() const { return logName; }
    // Switches the traffic log: when off, opens a send and a receive log named after the session
    // role (host: this machine hosts the session) and this moment (UTC); when on, closes both.
    // Returns the new state (true: logging).
    bool OpenNetLogFiles(bool host);
    bool IsLogging() const { return logging; }

    // "ns_" + name + "_server" or "_client" + "_send_" or "_recv_" + month-day-hour-minute-second
    // (without leading zeros) + ".csv".
    static cString LogFileName(const cString& name, bool host, bool sent, const std::tm& when);

private:
    int32_t overlaysDrawn = 0;
    cString logName;
    bool logging = false;
    cFileRef sentLog;
    cFileRef receivedLog;
};
