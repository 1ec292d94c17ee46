#pragma once
// One remote machine as seen by one transport: its three packet buffers (one per channel), the
// window of clock-offset samples the client clock reads, its index among the process's peers and
// its addresses. Packing into the buffers happens under the peer's own lock.
#include "core/BitWriter.h"
#include "core/RecursiveLock.h"

#include <array>
#include <cstdint>
#include <memory>

struct PlayerRecord;

// A socket address of 16 bytes: family, port (host order) and IPv4 address (host order), then
// eight unused bytes. Connections are keyed by it.
struct MPeerAddress {
    uint16_t family = 0;
    uint16_t port = 0;
    uint32_t ipv4 = 0;
    uint8_t unused[8] = {};

    friend bool operator==(const MPeerAddress& a, const MPeerAddress& b) {
        return a.family == b.family && a.port == b.port && a.ipv4 == b.ipv4;
    }
};
static_assert(sizeof(MPeerAddress) == 16);

// A moving window of 50 tick-offset samples (integers held as floats) with its running sum.
struct MLagSamples {
    static constexpr int32_t kCount = 50;
    std::array<float, kCount> samples{};
    int32_t position = 0;
    float sum = 0.0f;

    void Clear();
    // Replaces the oldest sample.
    void Add(float sample);
    float Average() const { return sum / static_cast<float>(kCount); }
};

class MNetworkPeer {
public:
    // The largest packet: 8,992 bits.
    static constexpr int32_t kPacketBytes = 1124;
    static constexpr int32_t kChannels = 3;
    // Peer indexes come from a process-wide mask of 16.
    static constexpr int32_t kMaxPeers = 16;
    // The size of a join information record.
    static constexpr int32_t kJoinInfoBytes = 152;
    static constexpr int32_t kNetAddressBytes = 36;

    // A new peer with the lowest free index; none when all 16 indexes are taken, so that every
    // peer that exists has an index.
    static std::unique_ptr<MNetworkPeer> Create();
    // Gives the index back.
    ~MNetworkPeer();
    MNetworkPeer(const MNetworkPeer&) = delete;
    MNetworkPeer& operator=(const MNetworkPeer&) = delete;

    // The buffer of channel 0, 1 or 2; none for any other channel.
    cBitWriter* Buffer(int32_t channel);
    // Keeps a copy of the join information (kJoinInfoBytes); a record of another size is not kept.
    bool SetJoinInfo(const uint8_t* data, int32_t size);
    const uint8_t* JoinInfo() const { return joinInfo.get(); }

    // Takes one clock-offset sample from a channel-0 packet of tick packetTick (16 bits), with the
    // local world step counter and world time (seconds). See the clock's use of Lag().
    void TakeClockSample(int32_t packetTick, int32_t stepCounter, float worldTime);
    // The average of the sample window (ticks).
    float Lag() const { return lagSamples.Average(); }

    // How many peers exist in this process (indexes taken).
    static int32_t IndexesTaken();

    cRecursiveLock lock;
    std::unique_ptr<uint8_t[]> joinInfo;
    std::array<std::array<uint8_t, kPacketBytes>, kChannels> bufferData{};
    std::array<cBitWriter, kChannels> buffers;
    // The session's slot record of the player behind the peer, and its slot (-1 until assigned).
    PlayerRecord* player = nullptr;
    int32_t playerSlot = -1;
    // 8 once the peer's player has entered the running match.
    int32_t state = 0;
    MLagSamples lagSamples;
    const int32_t peerIndex;
    MPeerAddress address;
    std::array<uint8_t, kNetAddressBytes> netAddress{};

private:
    explicit MNetworkPeer(int32_t index);
};

// Brings d into -32,768..32,768 by adding or taking 65,536 (the 16-bit tick difference).
int32_t WrapTickDelta(int32_t d);
