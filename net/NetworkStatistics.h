#pragma once
// The network statistics: a developer's record, per 0.1-second time slot, of how many multiplayer
// messages of each type this machine sent and received and how many bits they took, written into
// two semicolon-separated logs per logging run (one per direction). Logging is switched on and off
// by the script function NetworkLog; the transport's threads feed every datagram to the capture,
// and the frame's Step writes the rows once 250 slots (25 s) have passed.
//
// The slot table is a ring of 1000 slots per direction, allocated once, so that the capture on the
// transport threads allocates nothing but the decoded message.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "files/FileRef.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class cNetworkStatistics : public cRegisteredSingleton<cNetworkStatistics> {
public:
    // The figures of one message type in one slot.
    struct TypeEntry {
        uint32_t count = 0;
        uint32_t bits = 0;
        uint32_t overhead = 0;
        int16_t smallest = 9999;
        int16_t largest = 0;
    };
    static constexpr int32_t kTypeEntries = 239;
    // The entry that no message uses: it holds the sums of its record.
    static constexpr int32_t kSumType = 234;
    // The traffic of one slot in one direction, and the packet ticks seen in it.
    struct SlotRecord {
        std::array<TypeEntry, kTypeEntries> types{};
        uint16_t lowestTick = 0xFFFF;
        uint16_t highestTick = 0;
    };
    static constexpr uint32_t kRingSlots = 1000;
    static constexpr uint32_t kFlushInterval = 250;
    // The transport's own header in front of every packet.
    static constexpr int32_t kDatagramHeaderBytes = 8;

    cNetworkStatistics();
    ~cNetworkStatistics() override;

    // Draws the statistics overlay of the frame: nothing is drawn, only counted.
    void DrawOverlay() { ++overlaysDrawn; }
    int32_t OverlaysDrawn() const { return overlaysDrawn; }

    // The text placed into the logs' file names. Only letters, digits, '_' and '-' are kept; any
    // other character becomes "_": a script names a log, never a folder.
    void SetLogName(const cString& name);
    const cString& LogName() const { return logName; }
    // Switches the traffic log: when off, opens a send and a receive log named after the session
    // role (host: this machine hosts the session) and this moment (UTC); when on, writes the
    // pending rows and closes both. A log that cannot be opened leaves logging off. Returns the new
    // state (true: logging).
    bool OpenNetLogFiles(bool host);
    bool IsLogging() const { return logging; }

    // The capture of one datagram (its transport header, then a packet) in each direction; nothing
    // while logging is off. The connection index is not used.
    void OnDatagramSent(int32_t connection, const uint8_t* datagram, int32_t length);
    void OnDatagramReceived(int32_t connection, const uint8_t* datagram, int32_t length);
    // Once per frame: writes the rows that are due.
    void Step();

    // One cell of a row: ";" + type name + ";" + count + ";" + total bits.
    static void WriteNetLogRow(const TypeEntry& entry, int32_t type, cFile* file);
    static std::string NetLogCell(const TypeEntry& entry, int32_t type);

    // "ns_" + name + "_server" or "_client" + "_send_" or "_recv_" + month-day-hour-minute-second
    // (without leading zeros) + ".csv".
    static cString LogFileName(const cString& name, bool host, bool sent, const std::tm& when);

    // The clock (seconds) that slots are measured on, and the wall clock that names the logs.
    void SetClock(std::function<double()> seconds) { clock = std::move(seconds); }
    void SetWallClock(std::function<std::time_t()> now) { wallClock = std::move(now); }
    // The record of ring slot (0-999) in one direction.
    SlotRecord& Record(uint32_t slot, bool sent) { return slots[(slot % kRingSlots) * 2 + (sent ? 0 : 1)]; }
    uint32_t WindowStart() const { return windowStart; }
    uint32_t WrittenSlots() const { return writtenSlots; }

private:
    void Capture(bool sent, const uint8_t* datagram, int32_t length);
    // Writes the rows of the slots up to the flush limit; the caller holds the lock.
    void FlushRows();
    void WriteRecord(SlotRecord& record, cFile* file);
    static void WriteText(cFile* file, const std::string& text);

    int32_t overlaysDrawn = 0;
    cString logName;
    std::mutex lock;
    std::unique_ptr<SlotRecord[]> slots;
    std::atomic<bool> logging{false};
    bool flushDue = false;
    float slotLength = 0.1f;
    uint32_t runStart = 0;
    uint32_t windowStart = 0;
    uint32_t windowEnd = kRingSlots;
    uint32_t writtenSlots = 0;
    uint32_t flushLimit = kFlushInterval;
    double previousFlushTime = 0.0;
    double currentFlushTime = 0.0;
    std::function<double()> clock;
    std::function<std::time_t()> wallClock;
    cFileRef sentLog;
    cFileRef receivedLog;
};
