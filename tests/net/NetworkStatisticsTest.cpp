// The traffic logs: the capture of datagrams into 0.1-second slots, the rows and cells the flush
// writes, the ring's window, the switch and the log names.
#include "net/NetworkStatistics.h"
#include "net/messages/SessionMsgs.h"

#include "core/BitWriter.h"
#include "files/FileSystemX86.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A datagram: the transport's 8-byte header (zeros here), then a packet of the given messages.
class cDatagram {
public:
    cDatagram(int32_t tick, int32_t channel) {
        writer.WriteUInt32(static_cast<uint32_t>(tick), 16);
        writer.WriteUInt32(static_cast<uint32_t>(channel), 3);
    }
    cDatagram& Test(int32_t count, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) {
            MConnTestMsg message;
            message.count = count;
            message.Write(writer);
        }
        return *this;
    }
    cDatagram& Kicked() {
        MKickedMsg message;
        message.Write(writer);
        return *this;
    }
    cDatagram& Raw(uint32_t value, int32_t bits) {
        writer.WriteUInt32(value, bits);
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(8, 0);
        bytes.insert(bytes.end(), packet.begin(), packet.begin() + writer.GetBytesUsed());
        return bytes;
    }

private:
    std::vector<uint8_t> packet = std::vector<uint8_t>(1124, 0);
    cBitWriter writer{packet.data(), 1124};
};

class NetworkStatisticsTest : public ::testing::Test {
protected:
    NetworkStatisticsTest() {
        files->Mount(folder.Path().c_str(), ".", 0, true, -1);
        statistics.SetClock([this] { return now; });
        // 2026-03-04 05:06:07 UTC.
        statistics.SetWallClock([this] { return wall; });
    }

    void Sent(double at, const cDatagram& datagram) {
        now = at;
        const std::vector<uint8_t> bytes = datagram.Bytes();
        statistics.OnDatagramSent(0, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    void Received(double at, const cDatagram& datagram) {
        now = at;
        const std::vector<uint8_t> bytes = datagram.Bytes();
        statistics.OnDatagramReceived(3, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    std::vector<std::string> Logs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string& name) const {
        std::ifstream file(folder.Path() + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The log's lines other than the "Time;" lines, and the count of those.
    std::vector<std::string> Rows(const std::string& name, int32_t* timeLines = nullptr) const {
        std::vector<std::string> rows;
        std::istringstream text(Read(name));
        int32_t times = 0;
        for (std::string line; std::getline(text, line);)
            if (line.rfind("Time;", 0) == 0)
                ++times;
            else
                rows.push_back(line);
        if (timeLines) *timeLines = times;
        return rows;
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> files = std::make_unique<cFileSystemX86>();
    cNetworkStatistics statistics;
    double now = 1000.0;
    std::time_t wall = 1772600767;
};

constexpr const char* kSentLog = "ns_run_client_send_3-4-5-6-7.csv";
constexpr const char* kReceivedLog = "ns_run_client_recv_3-4-5-6-7.csv";

TEST_F(NetworkStatisticsTest, SlotRowsSumTheirMessages) {
    statistics.SetLogName(cString("run"));
    ASSERT_TRUE(statistics.OpenNetLogFiles(false));
    // Slot 3: 40 connection tests of 128 bits in two packets of ticks 1200 and 1201.
    Sent(1000.31, cDatagram(1200, 1).Test(13, 20));
    Sent(1000.38, cDatagram(1201, 1).Test(13, 20));
    // Slot 5, received only: a connection test of 24 bits and a kick of 9.
    Received(1000.52, cDatagram(7, 0).Kicked().Test(0));
    now = 1000.75;
    EXPECT_FALSE(statistics.OpenNetLogFiles(false));
    EXPECT_EQ(Logs(), (std::vector<std::string>{kReceivedLog, kSentLog}));
    EXPECT_EQ(Read(kSentLog),
              "Time;1000.000000;1000.750000\n"
              "1200-1201;5120;128;;MT_CONNTEST;40;5120;MT_LAST;40;5120\n");
    EXPECT_EQ(Read(kReceivedLog),
              "Time;1000.000000;1000.750000\n"
              "7-7;33;16;;MT_CONNTEST;1;24;MT_KICKED;1;9;MT_LAST;2;33\n");
}

TEST_F(NetworkStatisticsTest, TypeWithoutBitsGetsNoCell) {
    statistics.SetLogName(cString("run"));
    ASSERT_TRUE(statistics.OpenNetLogFiles(false));
    cNetworkStatistics::SlotRecord& record = statistics.Record(2, true);
    record.lowestTick = 5;
    record.highestTick = 6;
    record.types[30].count = 3;
    record.types[MT_CONNTEST].count = 1;
    record.types[MT_CONNTEST].bits = 24;
    // Type 0 is never counted.
    record.types[0].count = 9;
    record.types[0].bits = 900;
    statistics.OpenNetLogFiles(false);
    EXPECT_EQ(Rows(kSentLog), std::vector<std::string>{"5-6;24;6;;MT_CONNTEST;1;24;MT_LAST;4;24"});
    EXPECT_EQ(record.types[30].count, 0u) << "entries are cleared as their rows are written";
    EXPECT_EQ(record.lowestTick, 0xFFFF);
}

// The flush falls due at slot 250 and runs in the frame's step; a datagram past the ring's end
// moves the window on by 1000 slots, and one before the window is ignored.
TEST_F(NetworkStatisticsTest, RingWrapsAndRowsKeepTheirOwnTicks) {
    statistics.SetLogName(cString("run"));
    ASSERT_TRUE(statistics.OpenNetLogFiles(false));
    Sent(1001.05, cDatagram(1, 1).Test(0));
    statistics.Step();
    EXPECT_EQ(statistics.WrittenSlots(), 0u) << "nothing is due before slot 250";
    Sent(1024.95, cDatagram(2, 1));
    statistics.Step();
    EXPECT_EQ(statistics.WrittenSlots(), 0u);
    Sent(1025.05, cDatagram(2, 1));
    statistics.Step();
    EXPECT_EQ(statistics.WrittenSlots(), 250u);

    // Slot 1010 shares ring slot 10 with the first datagram.
    Sent(1101.05, cDatagram(3, 1).Test(1));
    EXPECT_EQ(statistics.WindowStart(), 1000u);
    Sent(1099.05, cDatagram(9, 1).Test(1));
    // Each datagram at or past the flush limit makes one more flush due; slot 1010 reaches the
    // limit of 1250 only when logging stops.
    for (int32_t flush = 0; flush < 4; ++flush) {
        statistics.Step();
        Sent(1101.06, cDatagram(4, 1));
    }
    EXPECT_EQ(statistics.WrittenSlots(), 1000u);
    statistics.OpenNetLogFiles(false);
    int32_t timeLines = 0;
    EXPECT_EQ(Rows(kSentLog, &timeLines),
              (std::vector<std::string>{"1-1;24;24;;MT_CONNTEST;1;24;MT_LAST;1;24",
                                        "3-3;32;32;;MT_CONNTEST;1;32;MT_LAST;1;32"}));
    EXPECT_EQ(timeLines, 5);
}

TEST_F(NetworkStatisticsTest, DamagedDatagramsCountOnlyWhatCanBeRead) {
    statistics.SetLogName(cString("run"));
    ASSERT_TRUE(statistics.OpenNetLogFiles(false));
    const uint8_t shortOnes[10] = {};
    for (int32_t length = 0; length <= 10; ++length)
        statistics.OnDatagramReceived(0, shortOnes, length);
    statistics.OnDatagramReceived(0, nullptr, 40);
    // A classless type ends the packet: the kick after it is not counted.
    Received(1000.01, cDatagram(8, 1).Test(0).Raw(189, 8).Kicked());
    Received(1000.02, cDatagram(8, 1).Raw(MT_CONNTEST, 8).Raw(60000, 16));
    const cNetworkStatistics::SlotRecord& record = statistics.Record(0, false);
    EXPECT_EQ(record.types[MT_CONNTEST].count, 1u);
    EXPECT_EQ(record.types[MT_KICKED].count, 0u);
    EXPECT_EQ(record.types[MT_CONNTEST].smallest, 24);
    EXPECT_EQ(record.types[MT_CONNTEST].largest, 24);
    // Every datagram that holds the transport's header is a packet's overhead.
    EXPECT_EQ(record.types[cNetworkStatistics::kSumType].overhead, 8u * (3 + 2));
}

TEST_F(NetworkStatisticsTest, EachPairOfCallsMakesOnePairOfLogs) {
    // Only letters, digits, '_' and '-' reach the file name.
    statistics.SetLogName(cString("../a b-c:\\d"));
    EXPECT_STREQ(statistics.LogName().CStr(), "___a_b-c__d");
    EXPECT_TRUE(statistics.OpenNetLogFiles(true));
    Sent(1000.5, cDatagram(1, 1).Test(0));
    EXPECT_FALSE(statistics.OpenNetLogFiles(true));
    EXPECT_EQ(Logs(), (std::vector<std::string>{"ns____a_b-c__d_server_recv_3-4-5-6-7.csv",
                                                "ns____a_b-c__d_server_send_3-4-5-6-7.csv"}));
    // Off: datagrams are ignored.
    Sent(1001.5, cDatagram(1, 1).Test(0));
    EXPECT_EQ(statistics.Record(10, true).types[MT_CONNTEST].count, 0u);
    wall += 61;
    EXPECT_TRUE(statistics.OpenNetLogFiles(true));
    EXPECT_FALSE(statistics.OpenNetLogFiles(true));
    EXPECT_EQ(Logs().size(), 4u);
    EXPECT_EQ(Logs()[1], "ns____a_b-c__d_server_recv_3-4-5-7-8.csv");
}

TEST_F(NetworkStatisticsTest, UnopenableLogLeavesLoggingOff) {
    // The mounted folder becomes a plain file: nothing can be created inside it.
    std::string path = folder.Path();
    path.pop_back();
    std::filesystem::remove_all(path);
    std::ofstream(path) << "not a folder";
    EXPECT_FALSE(statistics.OpenNetLogFiles(false));
    EXPECT_FALSE(statistics.IsLogging());
    Sent(1000.5, cDatagram(1, 1).Test(0));
    statistics.Step();
    EXPECT_EQ(statistics.Record(5, true).types[MT_CONNTEST].count, 0u);
}

} // namespace
