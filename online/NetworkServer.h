#pragma once
// The hosting side of an online transport: it answers the discovery probes of the local network,
// admits or refuses the connection requests ("CONNECT" with the 152-byte join information) of new
// machines, makes a peer for every admitted one and hands data datagrams of known peers to the
// transport.
//
// A request is refused with the datagram kind of its admission code: 2 (full) kind 3, 3 (no public
// slot) kind 4, 5 (rank) kind 10, any other kind 2; a request whose join information is not
// exactly 152 bytes long is refused with kind 2 without being read. A refused machine's connection
// closes 2 seconds later, so that the refusal can still be resent until it is acknowledged.
//
// The online host transport (MNetworkHostXLive) derives from it and supplies the "variant"
// operations.
#include "online/NetworkEndpoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNetworkClient;

class cNetworkServer : public cNetworkEndpoint {
public:
    explicit cNetworkServer(cNetworkConsoleSend* console = nullptr);
    // Tells every accepted peer that the host leaves and closes their connections in 2 seconds;
    // then the key and the sockets.
    ~cNetworkServer() override;

    // Opens the sockets and accepts connections; false without a network link (nothing opens).
    bool StartHosting();
    // The peer of clients with the source's IPv4 address and port, else none.
    MNetworkPeer* FindPeer(const platform::sSockAddr& source) override;
    // Reads one datagram of the discovery socket and answers a probe with the reply.
    void AnswerDiscovery();

    void OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length) override;
    void Tick(float frameTime) override;

    // Variant operations. OnPeerAccepted takes the new peer over.
    virtual void OnPeerAccepted(std::unique_ptr<MNetworkPeer> peer) = 0;
    // The admission code for a machine that presents this join information (152 bytes).
    virtual int32_t Admit(const uint8_t* joinInfo, int32_t length) = 0;
    // A machine that Admit let in is turned away all the same (no peer object is left, the host
    // refuses newcomers for now, or its address has no online address): the place Admit kept for
    // it is given back.
    virtual void CancelAdmission() {}
    // The session information (kSessionInfoBytes) that the discovery reply carries.
    virtual std::vector<uint8_t> GetSessionInfo() = 0;
    // The transport's state (2 open, 3 accepting): discovery is answered in these.
    virtual int32_t TransportState() const = 0;

    // The accepted peers, in acceptance order (the transport owns them).
    std::vector<MNetworkPeer*> clients;
};
