// Reads the input as datagrams that reach an online host: the first byte's low four bits are a
// datagram kind and the rest its payload from a new machine; whatever follows a request that was
// admitted arrives again as a data packet of the admitted peer. The same bytes are checked as a
// discovery reply.
#include "net/NetworkConsoleSend.h"
#include "online/NetworkHostXLive.h"
#include "online/OnlineService.h"
#include "platform/socket/null/NullSockets.h"

#include <cstddef>
#include <cstdint>

namespace {

class cSilentOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>&, int32_t& result) override { result = 2; }
    void EnqueueMessage(std::unique_ptr<MMultiMsg>) override {}
    int32_t StepCounter() const override { return 70000; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tDiscoveryProbe probe = MakeDiscoveryProbe({1, 2, 3, 4, 5, 6, 7, 8});
    CheckDiscoveryReply(data, static_cast<int32_t>(size), probe);
    if (size < 1 || size > 4096) return 0;

    platform::InstallSocketBackend(std::make_unique<platform::cNullSocketBackend>());
    cNetworkConsoleSend::sOptions options;
    options.registerSingleton = false;
    options.startThreads = false;
    options.clock = [] { return 10.0; };
    cNetworkConsoleSend console(options);
    cSilentOwner owner;
    {
        MNetworkHostXLive host(&owner, &console);
        host.bindAddress = 0x7F000001;
        if (!host.Start()) __builtin_trap();
        host.strayAddress = platform::MakeSockAddr(0x7F000002, 5000);
        const int32_t length = static_cast<int32_t>(size - 1);
        host.OnDatagram(nullptr, data[0] & 0x0F, data + 1, length);
        if (!host.clients.empty()) {
            MNetworkPeer* peer = host.clients.front();
            host.OnDatagram(peer, cNetworkConsoleSend::kKindReliableData, data + 1, length);
            host.OnDatagram(peer, cNetworkConsoleSend::kKindDisconnect, nullptr, 0);
            if (!host.clients.empty()) __builtin_trap();
        }
    }
    platform::InstallSocketBackend(nullptr);
    return 0;
}
