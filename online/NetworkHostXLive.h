#pragma once
// The online host transport: the packet layer of the hosting player (MNetworkHostClient) over the
// hosting side of the online session client (cNetworkServer). Opening it makes the host's own
// first peer from the local player's join information; every admitted machine becomes a peer that
// the session hears of as joined. Datagram kinds and counters as the joining transport's.
#include "net/NetworkClient.h"
#include "online/NetworkServer.h"

#include <cstdint>
#include <functional>
#include <vector>

class MNetworkHostXLive : public MNetworkHostClient, public cNetworkServer {
public:
    explicit MNetworkHostXLive(cNetworkClientOwner* owner, cNetworkConsoleSend* console = nullptr);
    ~MNetworkHostXLive() override = default;

    float GetLinkDelay(MNetworkPeer* peer) override;
    int32_t GetBacklog(MNetworkPeer* peer) override;
    float GetSendWeight(MNetworkPeer* peer) override;
    float SecondsSinceReceive(MNetworkPeer& peer) override;
    void SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) override;
    // Starts hosting, then adds the host's own peer and reports it joined.
    bool Open() override;
    void StepWork() override;
    // The peer's connection closes in 2 seconds; the peer is reported left.
    void ClosePeerConnection(MNetworkPeer& peer) override;

    void DeliverPacket(MNetworkPeer* peer, const uint8_t* data, int32_t length) override;
    // With an address, the peer of that address is reported left; without, every peer.
    void OnPeerDisconnected(const platform::sSockAddr* address) override;
    void OnPeerAccepted(std::unique_ptr<MNetworkPeer> peer) override;
    int32_t Admit(const uint8_t* joinInfo, int32_t length) override;
    void CancelAdmission() override {
        if (cancelAdmission) cancelAdmission();
    }
    std::vector<uint8_t> GetSessionInfo() override { return sessionInfoSource ? sessionInfoSource() : sessionInfo; }
    int32_t TransportState() const override { return state; }

    // The local player's join information (152 bytes), the host's own peer carries it.
    std::vector<uint8_t> joinInfo;
    // The session information that discovery replies carry (136 bytes).
    std::vector<uint8_t> sessionInfo;
    // The session's current information; without it, sessionInfo.
    std::function<std::vector<uint8_t>()> sessionInfoSource;
    // The session's admission; without one, machines are admitted while the session has fewer than
    // eight peers, and refused as full (code 2) after.
    std::function<int32_t(const uint8_t* joinInfo, int32_t length)> admission;
    // Gives back the place of an admitted machine that was turned away (the session's pending
    // joins).
    std::function<void()> cancelAdmission;

private:
    // Takes the peer out of clients.
    void ForgetClient(const MNetworkPeer* peer);
};
