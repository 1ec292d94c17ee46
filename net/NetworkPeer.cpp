#include "net/NetworkPeer.h"

#include <bit>
#include <cstring>
#include <mutex>

namespace {

// The free peer indexes of the process: bit i set while index i is taken.
std::mutex g_peerIndexLock;
uint32_t g_peerIndexesTaken = 0;

int32_t TakePeerIndex() {
    std::lock_guard<std::mutex> hold(g_peerIndexLock);
    const uint32_t free = ~g_peerIndexesTaken & 0xFFFFu;
    if (free == 0) return -1;
    const int32_t index = std::countr_zero(free);
    g_peerIndexesTaken |= 1u << index;
    return index;
}

void GiveBackPeerIndex(int32_t index) {
    std::lock_guard<std::mutex> hold(g_peerIndexLock);
    g_peerIndexesTaken &= ~(1u << index);
}

} // namespace

int32_t WrapTickDelta(int32_t d) {
    if (d > 32768) d -= 65536;
    if (d < -32768) d += 65536;
    return d;
}

void MLagSamples::Clear() {
    samples.fill(0.0f);
    position = 0;
    sum = 0.0f;
}

void MLagSamples::Add(float sample) {
    sum += sample - samples[position];
    samples[position] = sample;
    position = (position + 1) % kCount;
}

std::unique_ptr<MNetworkPeer> MNetworkPeer::Create() {
    const int32_t index = TakePeerIndex();
    if (index < 0) return nullptr;
    return std::unique_ptr<MNetworkPeer>(new MNetworkPeer(index));
}

MNetworkPeer::MNetworkPeer(int32_t index)
    : buffers{cBitWriter(bufferData[0].data(), kPacketBytes), cBitWriter(bufferData[1].data(), kPacketBytes),
              cBitWriter(bufferData[2].data(), kPacketBytes)},
      peerIndex(index) {}

MNetworkPeer::~MNetworkPeer() { GiveBackPeerIndex(peerIndex); }

int32_t MNetworkPeer::IndexesTaken() {
    std::lock_guard<std::mutex> hold(g_peerIndexLock);
    return std::popcount(g_peerIndexesTaken);
}

cBitWriter* MNetworkPeer::Buffer(int32_t channel) {
    if (channel < 0 || channel >= kChannels) return nullptr;
    return &buffers[channel];
}

bool MNetworkPeer::SetJoinInfo(const uint8_t* data, int32_t size) {
    if (!data || size != kJoinInfoBytes) return false;
    joinInfo = std::make_unique<uint8_t[]>(kJoinInfoBytes);
    std::memcpy(joinInfo.get(), data, kJoinInfoBytes);
    return true;
}

void MNetworkPeer::TakeClockSample(int32_t packetTick, int32_t stepCounter, float worldTime) {
    // The first steps of a scene have no stable clock to compare with.
    if (stepCounter <= 9) {
        lagSamples.Clear();
        return;
    }
    const int32_t behind = WrapTickDelta((stepCounter & 0xFFFF) - packetTick);
    const int32_t worldTick = static_cast<int32_t>(worldTime / 0.05f) & 0xFFFF;
    const int32_t ahead = WrapTickDelta(packetTick - worldTick);
    float sample = 0.0f;
    if (behind >= 1)
        sample = static_cast<float>(-behind);
    else if (ahead >= 1)
        sample = static_cast<float>(ahead);
    lagSamples.Add(sample);
}
