#pragma once
// The online joining transport: the packet layer of a joining player (MNetworkJoinClient) over the
// joining side of the online session client (cNetworkClient). Channel 0 travels as connection
// datagrams of kind 5, channel 1 as kind 6 and channel 2 as connectionless datagrams of kind 5; the
// sizes of channels 0 and 1 are counted per peer. The link figures are the datagram transport's for
// the server's address.
#include "net/NetworkClient.h"
#include "online/FoundSession.h"
#include "online/NetworkClient.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNetworkClientXLive : public MNetworkJoinClient, public cNetworkClient {
public:
    // owner: the session; console: the datagram transport (none takes the process's).
    explicit MNetworkClientXLive(cNetworkClientOwner* owner, cNetworkConsoleSend* console = nullptr);
    ~MNetworkClientXLive() override;

    using MNetworkClient::Start;

    float GetLinkDelay(MNetworkPeer* peer) override;
    int32_t GetBacklog(MNetworkPeer* peer) override;
    float GetSendWeight(MNetworkPeer* peer) override;
    float SecondsSinceReceive(MNetworkPeer& peer) override;
    void SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) override;
    // The joining side's start; phase 1.
    bool Open() override;
    // The per-frame work of the network side (enumeration, then the received datagrams).
    void StepWork() override;
    bool BeginEnumeration() override;
    void EndEnumeration() override;
    void DropServerConnection() override;
    const MFoundGame* GetJoinedGame() const override { return joinedGame.get(); }
    // Connects again to the game last joined.
    bool ConnectToServerInner() override;
    // Registers the game's key, sends the request to its host, stops the enumeration; state 6.
    // False (nothing sent, no key of its own left registered) when the host's address cannot be
    // converted.
    bool ConnectToGame(const MFoundGame& game) override;
    // Connects to the host of a session that a search found: its key is registered as the joining
    // session's creation does, its address converted and the request sent; as ConnectToGame.
    bool ConnectToServerInner(const SessionConnectInfo& info);
    void DisconnectFromServerInner() override;

    void DeliverPacket(MNetworkPeer* peer, const uint8_t* data, int32_t length) override;
    void OnGameFound(const uint8_t* sessionInfo, int32_t length, const tOnlineKeyId& hostKeyId,
                     const tOnlineKey& hostKey, const sOnlineAddress& hostAddress) override;
    void OnAccepted() override { phase = 2; }

    // The local player's join information (152 bytes) that the connection request carries.
    std::vector<uint8_t> joinInfo;
    // The host's key is registered with the service by this transport.
    bool keyRegistered = false;
    tOnlineKeyId registeredKeyId{};
    // A host address was converted and the request sent.
    bool connected = false;

private:
    std::unique_ptr<MFoundGame> joinedGame;
};
