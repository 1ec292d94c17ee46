#pragma once
// A bare packet layer that keeps the peer of every packet it would put on the wire, for the host's
// and the joining client's side of a session.
#include "core/BitWriter.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"

#include <cstdint>
#include <vector>

template <class Base> class cRecordingTransport : public Base {
public:
    explicit cRecordingTransport(cNetworkClientOwner* owner) : Base(owner) {}
    void SendDatagram(MNetworkPeer& peer, cBitWriter&, int32_t) override { sentTo.push_back(&peer); }
    std::vector<MNetworkPeer*> sentTo;
};
using cRecordingHost = cRecordingTransport<MNetworkHostClient>;
using cRecordingClient = cRecordingTransport<MNetworkJoinClient>;
