#pragma once
// The joining side of an online transport: it probes the local network for hosted games, sends the
// connection request ("CONNECT", kind 0, with the player's 152-byte join information) to the chosen
// host, turns the host's answer into the transport's state (7 accepted, 5 refused with a reason),
// hands data datagrams to the transport and wraps the online service's session calls.
//
// The online transport (MNetworkClientXLive) derives from it and supplies the "variant" operations.
#include "online/NetworkEndpoint.h"

#include <array>
#include <cstdint>
#include <functional>

class MNetworkClient;

// The port of the host that a client connects to (the "connectport:" switch); 0 takes the play port.
void SetConnectPort(uint16_t port);
uint16_t GetConnectPort();

class cNetworkClient : public cNetworkEndpoint {
public:
    static constexpr int32_t kProbeCount = 10;
    // The answer of the session calls when the service did not run them as expected.
    static constexpr uint32_t kUnexpected = 0x8000FFFFu;
    // OnSessionError's answer when the pending creation finished well.
    static constexpr uint32_t kSessionCreated = 535;
    // The session flags of a creation for game type 0 and for every other game type.
    static constexpr uint32_t kFlagsGameType0 = 1070;
    static constexpr uint32_t kFlagsOtherGameType = 1086;
    static constexpr int32_t kSessionSlots = 8;
    static constexpr uint32_t kGameModeContext = 32778;

    // transport: the online transport this side belongs to; it owns serverPeer.
    cNetworkClient(MNetworkClient& transport, cNetworkConsoleSend* console = nullptr);
    // Tells a claimed host that the client leaves, closes its connection in 2 seconds, then ends
    // the key, the sockets and the online session.
    ~cNetworkClient() override;

    // Opens the sockets and makes the probe; false without a network link (nothing opens).
    bool Start();
    void SetServerAddress(const platform::sSockAddr& address);
    void SendConnect(const uint8_t* joinInfo, int32_t length);
    void DisconnectFromServer();
    // Probes (ten per start of the enumeration) and reads one reply a tick.
    void EnumerateServers();
    // The joining side's FindPeer: the server peer for a datagram of the host or of any player's
    // machine (isPlayerMachine), else none.
    MNetworkPeer* OnStrayPacket(const platform::sSockAddr& source);
    // Restarts the probes.
    void BeginEnumerating();
    void EndEnumerating() { enumerating = false; }

    // Online session calls: 0 on success or a service error code.
    uint32_t Connect();
    uint32_t OnSessionError();
    uint32_t StartSession();
    uint32_t EndSession();
    uint32_t SessionEnd();
    uint32_t RegisterArbitration();
    uint32_t JoinLocalPlayer(bool invited);
    uint32_t RemoveLocalPlayer();
    uint32_t JoinRemotePlayer(uint64_t id, bool invited);
    uint32_t RemoveRemotePlayer(uint64_t id);

    void OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length) override;
    MNetworkPeer* FindPeer(const platform::sSockAddr& source) override { return OnStrayPacket(source); }
    void OnPeerDisconnected(const platform::sSockAddr* address) override;
    void Tick(float frameTime) override;

    // Variant operations.
    virtual void OnGameFound(const uint8_t* sessionInfo, int32_t length, const tOnlineKeyId& hostKeyId,
                             const tOnlineKey& hostKey, const sOnlineAddress& hostAddress) = 0;
    // Copies ownAddress into bytes 90-125 and keyId and key into bytes 126-149 of the join
    // information.
    virtual void FillJoinAddress(uint8_t* joinInfo);
    virtual void OnAccepted() = 0;

    // The id of the signed-in user (a remote player with this id is the local one).
    uint64_t localUserId = 0;
    // Answers whether an IPv4 address (host order) is the machine of one of the session's players.
    std::function<bool(uint32_t)> isPlayerMachine;
    // The port of the host (host order).
    uint16_t serverPort;

    MNetworkPeer* serverPeer = nullptr;
    bool serverClaimed = false;
    bool enumerating = false;
    int32_t probesSent = 0;
    int32_t lastProbeResult = 0;
    tDiscoveryProbe probe{};
    bool receiving = false;
    // The datagram kind of the host's last refusal; 0 before any.
    int32_t refusalKind = 0;
    // The online session.
    sOnlineSessionInfo sessionInfo;
    uint64_t nonce = 0;
    sOnlineOperation operation;
    int32_t sessionHandle = 0;
    int32_t pending = 0;
    bool started = false;
    bool ended = false;
    bool deleted = false;

protected:
    MNetworkClient& transport;
};
