#include "net/NetworkStatistics.h"

#include "core/BitReader.h"
#include "core/String.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

cNetworkStatistics::cNetworkStatistics()
    : slots(std::make_unique<SlotRecord[]>(kRingSlots * 2)), clock(SteadySeconds),
      wallClock([] { return std::time(nullptr); }) {}

cNetworkStatistics::~cNetworkStatistics() = default;

void cNetworkStatistics::SetLogName(const cString& name) {
    std::string safe = name.CStr() ? name.CStr() : "";
    for (char& c : safe) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!kept) c = '_';
    }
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
    std::lock_guard<std::mutex> hold(lock);
    const double now = clock();
    runStart = static_cast<uint32_t>(now);
    if (logging) {
        FlushRows();
        sentLog = cFileRef();
        receivedLog = cFileRef();
        logging = false;
        return logging;
    }
    const std::time_t stamp = wallClock();
    std::tm when{};
    gmtime_r(&stamp, &when);
    const bool opened = sentLog.Open(LogFileName(logName, host, true, when), cFileArchive::kModeWrite) &&
                        receivedLog.Open(LogFileName(logName, host, false, when), cFileArchive::kModeWrite);
    if (!opened) {
        // Rows with nowhere to go: logging stays off and the caller learns it.
        sentLog = cFileRef();
        receivedLog = cFileRef();
        return false;
    }
    windowStart = 0;
    windowEnd = kRingSlots;
    writtenSlots = 0;
    flushLimit = kFlushInterval;
    flushDue = false;
    previousFlushTime = now;
    currentFlushTime = now;
    logging = true;
    return logging;
}

void cNetworkStatistics::OnDatagramSent(int32_t connection, const uint8_t* datagram, int32_t length) {
    Capture(true, datagram, length);
}

void cNetworkStatistics::OnDatagramReceived(int32_t connection, const uint8_t* datagram, int32_t length) {
    Capture(false, datagram, length);
}

void cNetworkStatistics::Capture(bool sent, const uint8_t* datagram, int32_t length) {
    // A datagram shorter than the transport's header is not one of ours.
    if (!logging || !datagram || length < kDatagramHeaderBytes) return;
    std::lock_guard<std::mutex> hold(lock);
    if (!logging) return;
    const double elapsed = clock() - static_cast<double>(runStart);
    if (!(elapsed >= 0.0)) return;
    const double slotNumber = std::floor(elapsed / static_cast<double>(slotLength));
    if (slotNumber >= 4294967295.0) return;
    const uint32_t u = static_cast<uint32_t>(slotNumber);
    if (u >= flushLimit) flushDue = true;
    if (u >= windowEnd) {
        windowStart += kRingSlots;
        windowEnd += kRingSlots;
    } else if (u < windowStart) {
        return;
    }
    SlotRecord& record = Record(u, sent);

    // A packet that cannot hold its tick and channel carries no messages.
    const int32_t packetBytes = length - kDatagramHeaderBytes;
    if (packetBytes * 8 >= 19) {
        cBitReader reader(datagram + kDatagramHeaderBytes, packetBytes);
        uint32_t tick = 0;
        uint32_t channel = 0;
        reader.ReadUInt32(tick, 16);
        reader.ReadUInt32(channel, 3);
        while (reader.GetPosition() + 8 <= packetBytes * 8) {
            const int32_t start = reader.GetPosition();
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            // Messages carry no length: nothing past a message that cannot be read can be found.
            if (!message || message->type >= kSumType) break;
            const int32_t size = reader.GetPosition() - start;
            record.lowestTick = std::min(record.lowestTick, static_cast<uint16_t>(tick));
            record.highestTick = std::max(record.highestTick, static_cast<uint16_t>(tick));
            TypeEntry& entry = record.types[message->type];
            ++entry.count;
            entry.bits += static_cast<uint32_t>(size);
            const int16_t clamped = static_cast<int16_t>(std::min(size, 32767));
            entry.smallest = std::min(entry.smallest, clamped);
            entry.largest = std::max(entry.largest, clamped);
        }
    }
    record.types[kSumType].overhead += 8;
}

void cNetworkStatistics::Step() {
    std::lock_guard<std::mutex> hold(lock);
    if (logging && flushDue) FlushRows();
}

std::string cNetworkStatistics::NetLogCell(const TypeEntry& entry, int32_t type) {
    char cell[128];
    const char* name = GetMessageTypeName(type);
    std::snprintf(cell, sizeof cell, ";%s;%d;%d", name ? name : "", static_cast<int32_t>(entry.count),
                  static_cast<int32_t>(entry.bits));
    return cell;
}

void cNetworkStatistics::WriteText(cFile* file, const std::string& text) {
    if (file && !text.empty()) file->Write(text.data(), static_cast<uint32_t>(text.size()));
}

void cNetworkStatistics::WriteNetLogRow(const TypeEntry& entry, int32_t type, cFile* file) {
    WriteText(file, NetLogCell(entry, type));
}

void cNetworkStatistics::WriteRecord(SlotRecord& record, cFile* file) {
    record.types[0] = TypeEntry{};
    TypeEntry& sum = record.types[kSumType];
    sum.count = 0;
    sum.bits = 0;
    for (int32_t type = 0; type < kSumType; ++type) {
        sum.count += record.types[type].count;
        sum.bits += record.types[type].bits;
    }
    if (sum.count > 0) {
        std::string row = cString::FromUnsigned(record.lowestTick).CStr();
        row += '-';
        row += cString::FromUnsigned(record.highestTick).CStr();
        row += ';';
        row += cString::FromUnsigned(sum.bits).CStr();
        row += ';';
        row += cString::FromUnsigned(sum.bits / sum.count).CStr();
        row += ';';
        for (int32_t type = 1; type <= kSumType; ++type) {
            TypeEntry& entry = record.types[type];
            if (entry.count != 0 && entry.bits != 0) row += NetLogCell(entry, type);
            entry = TypeEntry{};
        }
        row += "\n";
        WriteText(file, row);
    }
    record.lowestTick = 0xFFFF;
    record.highestTick = 0;
}

void cNetworkStatistics::FlushRows() {
    currentFlushTime = clock();
    char line[96];
    std::snprintf(line, sizeof line, "Time;%f;%f\n", previousFlushTime, currentFlushTime);
    WriteText(sentLog.Get(), line);
    WriteText(receivedLog.Get(), line);
    for (uint32_t slot = writtenSlots; slot < flushLimit; ++slot) {
        WriteRecord(Record(slot, true), sentLog.Get());
        WriteRecord(Record(slot, false), receivedLog.Get());
    }
    writtenSlots += kFlushInterval;
    flushLimit += kFlushInterval;
    previousFlushTime = currentFlushTime;
    flushDue = false;
}
