#pragma once
// The network side of one online transport: its two sockets of the online service (the session
// socket of play, registered with the datagram transport, and the discovery socket that finds
// games on the local network), the session key of a game on the local network and the pump that
// turns received datagrams into calls of the transport. The joining side is cNetworkClient, the
// hosting side cNetworkServer; the online transports supply the operations marked "variant".
//
// Discovery on the local network: a joining client broadcasts a 9-byte probe (170, then eight
// random bytes of its start) to the discovery port; a host answers with a 332-byte reply broadcast
// to the same port:
//
//   0 153 | 1 0 | 2-65 "GameName" in 16-bit characters | 66-73 the probe's random bytes |
//   74-81 key identifier | 82-97 key | 98-133 host's 36-byte address record (102-105 IPv4) |
//   134-269 session information (136 bytes) | 270-327 unset | 328-331 136, 32-bit
//
// Everything here runs on the main thread; the datagram transport's threads send and receive.
#include "online/OnlineService.h"
#include "platform/socket/Sockets.h"

#include <array>
#include <cstdint>
#include <vector>

class cNetworkConsoleSend;
class MNetworkPeer;

// The discovery datagrams.
constexpr int32_t kProbeBytes = 9;
constexpr uint8_t kProbeMark = 170;
constexpr int32_t kReplyBytes = 332;
constexpr uint8_t kReplyMark = 153;
constexpr int32_t kSessionInfoBytes = 136;
constexpr int32_t kJoinInfoBytes = 152;
// The reply's fields.
constexpr int32_t kReplyNameOffset = 2;
constexpr int32_t kReplyNameChars = 32;
constexpr int32_t kReplyEchoOffset = 66;
constexpr int32_t kReplyKeyIdOffset = 74;
constexpr int32_t kReplyKeyOffset = 82;
constexpr int32_t kReplyAddressOffset = 98;
constexpr int32_t kReplyInfoOffset = 134;
constexpr int32_t kReplyInfoSizeOffset = 328;

using tDiscoveryProbe = std::array<uint8_t, kProbeBytes>;
using tDiscoveryReply = std::array<uint8_t, kReplyBytes>;

tDiscoveryProbe MakeDiscoveryProbe(const std::array<uint8_t, 8>& randomBytes);
// The reply to probe; info holds kSessionInfoBytes bytes.
tDiscoveryReply MakeDiscoveryReply(const tDiscoveryProbe& probe, const tOnlineKeyId& keyId, const tOnlineKey& key,
                                   const sOnlineAddress& hostAddress, const uint8_t* info);

// What a received datagram is to a client whose probe is probe.
enum class eReplyCheck {
    NotReply,      // wrong length, mark, echo or key identifier kind
    WrongInfoSize, // a reply whose session information is not 136 bytes long
    Reply,
};
eReplyCheck CheckDiscoveryReply(const uint8_t* data, int32_t length, const tDiscoveryProbe& probe);

// Admission codes and the refusal kinds of the datagram transport that carry them.
constexpr int32_t kAdmitOk = 0;
constexpr int32_t kAdmitNotReady = 1;
constexpr int32_t kAdmitFull = 2;
constexpr int32_t kAdmitNoPublicSlot = 3;
constexpr int32_t kAdmitRank = 5;
// The datagram kind that refuses with code (kinds 3, 4, 10; any other code kind 2).
int32_t RefusalKind(int32_t code);
// The refusal reason that a client shows for a refusal kind (1, 2, 3, 5); 0 for other kinds.
int32_t RefusalReason(int32_t kind);

// The reason of the last refusal the joining side received; the error screen shows it.
extern int32_t g_NetworkRefusalReason;

// The IPv4 address of a 16-byte socket address compared alone, as the transport keys connections.
bool SameIPv4(const platform::sSockAddr& a, const platform::sSockAddr& b);
platform::sSockAddr PeerSockAddr(const MNetworkPeer& peer);
void SetPeerSockAddr(MNetworkPeer& peer, const platform::sSockAddr& address);

// The address (host order) that new endpoints bind their session socket to; 0, any address.
void SetDefaultBindAddress(uint32_t address);
uint32_t GetDefaultBindAddress();

class cNetworkEndpoint {
public:
    static constexpr int32_t kReceiveBufferBytes = 2048;

    // console: the datagram transport it registers with; none takes the process's.
    explicit cNetworkEndpoint(cNetworkConsoleSend* console = nullptr);
    virtual ~cNetworkEndpoint() = default;
    cNetworkEndpoint(const cNetworkEndpoint&) = delete;
    cNetworkEndpoint& operator=(const cNetworkEndpoint&) = delete;

    // Base: kinds 5 and 6 go to DeliverPacket; the sides override it.
    virtual void OnDatagram(MNetworkPeer* peer, int32_t kind, const uint8_t* data, int32_t length);
    virtual MNetworkPeer* FindPeer(const platform::sSockAddr& source) = 0;
    // Variant: the owning transport's Receive.
    virtual void DeliverPacket(MNetworkPeer* peer, const uint8_t* data, int32_t length) = 0;
    virtual void OnPeerDisconnected(const platform::sSockAddr* address) = 0;
    // True while the service reports a network link.
    virtual bool IsLinkUp();
    // Hands every waiting datagram of the session socket to OnDatagram.
    virtual void ReceivePump();
    virtual void Tick(float frameTime) = 0;

    // Opens the closed sockets (failures only read the last error) and fetches the own address.
    void OpenSockets();
    void CloseSockets();
    void RegisterKey();
    void UnregisterKey();

    cNetworkConsoleSend& Console() { return *console; }
    platform::cSocketBackend& Sockets();

    // Where the session socket binds: the address (host order; 0 any address) and the play port.
    uint32_t bindAddress;
    uint16_t playPort;

    std::array<uint8_t, kReceiveBufferBytes> receiveBuffer{};
    bool hosting = false;
    platform::sSockAddr strayAddress;
    bool active = false;
    sOnlineAddress ownAddress;
    tOnlineKeyId keyId{};
    tOnlineKey key{};
    platform::SOCKET sessionSocket = platform::INVALID_SOCKET;
    platform::SOCKET discoverySocket = platform::INVALID_SOCKET;
    bool useKey = false;
    bool suspended = false;
    // The last socket error that a failed step read.
    int32_t lastSocketError = 0;

protected:
    // suspended from the session manager: its local-network mode while the game plays online.
    void ReadSuspended();
    // The session manager reports its local-network mode.
    static bool LocalMode();
    // The discovery port: the own one (three above the play port), or, when a client names the
    // host's play port ("connectport:"), the host's, so that two instances on one machine with their
    // own ports find each other.
    static uint16_t DiscoveryPort();
    // The broadcast address of the discovery port.
    static platform::sSockAddr DiscoveryBroadcast();
    // Where a search sends its probes: the own discovery port first; unless the host's play port
    // was named, also the discovery ports of the default port base and of the bases up to
    // kNearBases on either side of the own, so that a host with a port base of its own on the
    // same machine or network is found without switches.
    static constexpr int32_t kNearBases = 8;
    static std::vector<uint16_t> ProbePorts();

private:
    cNetworkConsoleSend* console;
};
