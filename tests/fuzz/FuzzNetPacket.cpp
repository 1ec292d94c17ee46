// Feeds the input to a transport's Receive as one packet of its server peer, on a session that
// queues every message, then pumps the queue; every message read is written back.
#include "core/BitWriter.h"
#include "net/NetworkClient.h"
#include "net/messages/MultiMsg.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class cFuzzOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) override { result = 0; }
    void EnqueueMessage(std::unique_ptr<MMultiMsg> message) override {
        std::vector<uint8_t> out(MNetworkPeer::kPacketBytes + 64);
        cBitWriter writer(out.data(), static_cast<int32_t>(out.size()));
        message->Write(writer);
    }
    int32_t StepCounter() const override { return 70000; }
    float WorldTime() const override { return 3500.0f; }
};

class cFuzzClient : public MNetworkJoinClient {
public:
    using MNetworkJoinClient::MNetworkJoinClient;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > MNetworkPeer::kPacketBytes) size = MNetworkPeer::kPacketBytes;
    cFuzzOwner owner;
    cFuzzClient client(&owner);
    MNetworkPeer* server = client.AddPeer(MNetworkPeer::Create());
    // Copied so that a read past the input's end is a sanitizer report, not a read of the caller's.
    std::vector<uint8_t> packet(data, data + size);
    client.Receive(server, packet.empty() ? nullptr : packet.data(), static_cast<int32_t>(packet.size()));
    client.PumpReceived();
    return 0;
}
