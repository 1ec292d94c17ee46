// Feeds datagrams to one connection of the datagram transport from its peer's address, then takes
// what it delivers on to the packet reading: the 19-bit packet header and the messages behind it
// until the factory refuses one. The input is a list of records {u16 length, bytes}; the
// connection is opened first by a well-formed "CONNECT", so the records reach every path of an
// open connection (acknowledgements, widening, gaps, kinds, connectionless datagrams).
#include "core/BitReader.h"
#include "net/NetworkConsoleSend.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"
#include "platform/socket/null/NullSockets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::MakeSockAddr;

void ReadPacket(const uint8_t* data, int32_t length) {
    if (length * 8 < 19) return;
    cBitReader reader(data, length);
    uint32_t header = 0;
    reader.ReadBits(&header, 19);
    while (reader.GetPosition() + 8 <= length * 8) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        if (!message) break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::cNullSocketBackend network;
    double now = 10.0;
    cNetworkConsoleSend::sOptions options;
    options.registerSingleton = false;
    options.startThreads = false;
    options.sockets = &network;
    options.clock = [&now] { return now; };
    auto transport = std::make_unique<cNetworkConsoleSend>(options);
    transport->SetAccepting(true);
    const platform::sSockAddr hostAddress = MakeSockAddr(0x7F000001u, 1000);
    const platform::SOCKET host =
        network.Socket(platform::AF_INET_WSA, platform::SOCK_DGRAM_WSA, platform::IPPROTO_VDP);
    const platform::SOCKET peer =
        network.Socket(platform::AF_INET_WSA, platform::SOCK_DGRAM_WSA, platform::IPPROTO_VDP);
    network.Bind(host, hostAddress);
    network.Bind(peer, MakeSockAddr(0x7F000002u, 1000));
    transport->RegisterSocket(host);
    std::vector<uint8_t> connect(160, 0);
    connect[0] = 158;
    connect[3] = 1;
    network.SendTo(peer, connect.data(), 160, hostAddress);
    transport->ReceiveStep();
    const platform::sSockAddr peerAddress = MakeSockAddr(0x7F000002u, 1000);
    transport->QueuePacket(host, peerAddress, cNetworkConsoleSend::kKindAccepted, nullptr, 0, false);

    std::vector<uint8_t> payload(cNetworkConsoleSend::kMaxDatagram);
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        network.SendTo(peer, data + at, static_cast<int32_t>(length), hostAddress);
        at += length;
        transport->ReceiveStep();
        transport->SendStep();
        now += 0.025;
        for (bool connectionless : {false, true}) {
            int32_t kind = -1;
            platform::sSockAddr from;
            int32_t got;
            while ((got = transport->ReceivePacket(host, &from, &kind, payload.data(),
                                                   static_cast<int32_t>(payload.size()), connectionless)) >= 0) {
                if (got <= static_cast<int32_t>(payload.size()) && (kind == 5 || kind == 6))
                    ReadPacket(payload.data(), got);
            }
        }
    }
    transport->EstimateDelay(peerAddress);
    transport->GetBacklog(peerAddress);
    return 0;
}
