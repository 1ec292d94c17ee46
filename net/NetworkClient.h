#pragma once
// The packet layer of a session: the transport's list of peers, the packing of outgoing messages
// into one packet buffer per peer and channel, the unpacking of received packets into messages,
// and the measurements the session's clock, link monitor and statistics read.
//
// A packet: the low 16 bits of the sender's world step counter when its first message went in, the
// 3-bit channel, then messages back to back (no count, no lengths), padded to a byte; at most
// 1,124 bytes. Channel 0 is unreliable and batched, 1 reliable, ordered and batched, 2 sent at once.
//
// MNetworkClient is the base; MNetworkJoinClient (a joining player: one peer, the server, and the
// games found on the local network) and MNetworkHostClient (the host: its own first peer and one
// per client) derive from it. The wire operations are virtual: the online variants put packets on
// the datagram transport and feed received payloads to Receive.
#include "core/String.h"
#include "net/NetworkPeer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MMultiMsg;

// What the packet layer asks of the session that owns the transport.
class cNetworkClientOwner {
public:
    virtual ~cNetworkClientOwner() = default;
    // A received message, with result set to 0 first. Result 2: the transport deletes it; 0: it is
    // queued until PumpReceived; any other result: the session keeps it and moves it out of
    // message (a message left in place is deleted).
    virtual void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) = 0;
    // Takes a queued message over (PumpReceived).
    virtual void EnqueueMessage(std::unique_ptr<MMultiMsg> message) = 0;
    // The world step counter (one per 0.05 s step) and the world time in seconds.
    virtual int32_t StepCounter() const = 0;
    virtual float WorldTime() const { return 0.0f; }
    // A channel-1 packet went out or came in.
    virtual void OnChannel1PacketSent() {}
    virtual void OnChannel1PacketReceived() {}
    // Shows an in-game warning text (a text key) for this frame.
    virtual void ShowWarning(const char* textKey) {}
};

class MNetworkClient {
public:
    static constexpr int32_t kStateIdle = 1;
    static constexpr int32_t kStateOpen = 2;
    static constexpr int32_t kStateDisconnected = 4;
    static constexpr int32_t kStateRefused = 5;
    static constexpr int32_t kStateConnecting = 6;
    static constexpr int32_t kStateConnected = 7;

    // A packet holds at most 8,992 bits; 32 stay in reserve, so a packet closes before 8,960.
    static constexpr int32_t kPacketBits = MNetworkPeer::kPacketBytes * 8;
    static constexpr int32_t kReserveBits = 32;
    // The 16-bit tick and the 3-bit channel.
    static constexpr int32_t kHeaderBits = 19;
    // A batched packet goes out once it holds this many bytes.
    static constexpr int32_t kSendBytes = 896;
    // The largest message that can be moved to a new packet when it does not fit the current one.
    static constexpr int32_t kMaxMovedBytes = 508;
    // Traffic is counted for the peers of index 0 to 7.
    static constexpr int32_t kCountedPeers = 8;
    // PumpReceived hands over the messages of the first eight peers only.
    static constexpr int32_t kPumpedPeers = 8;
    static constexpr float kGraceSeconds = 30.0f;
    // Above this silence of the server a client shows the high-latency warning.
    static constexpr float kLatencyWarningSeconds = 1.2f;
    static constexpr const char* kLatencyWarningText = "ingame.multi_highlatency";

    explicit MNetworkClient(cNetworkClientOwner* owner);
    virtual ~MNetworkClient();
    MNetworkClient(const MNetworkClient&) = delete;
    MNetworkClient& operator=(const MNetworkClient&) = delete;

    // Opens the network side, then state 2. False when Open failed (the state stays).
    virtual bool Start();
    // When the peer is in the list and not yet reported gone: appends it to the left peers and
    // starts the 30-second grace.
    virtual void ReportPeerLeft(MNetworkPeer* peer);
    // The connection's delay estimate in seconds; 1.0 without a connection.
    virtual float GetLinkDelay(MNetworkPeer* peer) { return 1.0f; }
    // Unacknowledged reliable datagrams; 100 without a connection.
    virtual int32_t GetBacklog(MNetworkPeer* peer) { return 100; }
    // The send weight of the connection's latency level; 1.0 without a connection.
    virtual float GetSendWeight(MNetworkPeer* peer) { return 1.0f; }
    virtual bool IsHost() const = 0;
    virtual void StepWork() {}
    // Counts a channel-1 packet for the session, then puts the packet on the wire (SendDatagram).
    virtual void SendPacket(MNetworkPeer& peer, cBitWriter& packet, int32_t channel);
    // Puts the packet on the wire: channel 0 unreliable, 1 reliable, 2 connectionless.
    virtual void SendDatagram(MNetworkPeer& peer, cBitWriter& packet, int32_t channel) {}
    // Opens the variant's network side; false when it cannot.
    virtual bool Open() { return true; }
    // Seconds since the peer's connection last received anything; 999 without a connection.
    virtual float SecondsSinceReceive(MNetworkPeer& peer) { return 999.0f; }
    // Drops the connection to the server (state 4).
    virtual void DropServerConnection() { state = kStateDisconnected; }
    // Closes a peer's connection (host side; the peer is removed later). Nothing here.
    virtual void ClosePeerConnection(MNetworkPeer& peer) {}
    // Leaves the server (joining side). Nothing here.
    virtual void DisconnectFromServerInner() {}

    // Packs the message into the peer's buffer of its channel; the caller holds the peer's lock and
    // keeps the message. False (nothing packed) for a channel without a buffer, a message that
    // cannot be written, and one too large to be moved to a packet of its own.
    bool Send(MNetworkPeer& peer, MMultiMsg& message);
    // Send under the peer's lock.
    bool SendLocked(MNetworkPeer& peer, MMultiMsg& message);
    // SendLocked to every peer but except (none: every peer), in list order.
    void SendToAllExcept(MMultiMsg& message, const MNetworkPeer* except);
    void SendToAll(MMultiMsg& message) { SendToAllExcept(message, nullptr); }
    // Every buffer that holds a byte goes out in channel order and is emptied.
    void Flush();
    void FlushPeer(MNetworkPeer& peer);
    // Sends MT_KICKED with the reason on channel 1, flushes and closes the peer's connection;
    // nothing for a peer not in the list.
    void KickPeer(MNetworkPeer* peer, uint8_t reason);
    // With two peers or more, kicks (reason 0) every peer after the first that has been silent for
    // more than the given time.
    void KickSilentPeers(float seconds);
    // In state 7 or above: warns above 1.2 s of server silence, drops the server connection above
    // the given time.
    void CheckServerSilence(float seconds);

    // Unpacks a received packet of the peer (ignored when the peer is not in the list or the packet
    // is shorter than its header). Reading stops at the first message that cannot be built: the
    // rest of a packet cannot be found without it.
    void Receive(MNetworkPeer* peer, const uint8_t* bytes, int32_t length);
    // Hands the queued messages of the first eight peers to the session in arrival order and
    // deletes the others.
    void PumpReceived();

    // Appends the peer to the list (the transport owns it); returns it.
    MNetworkPeer* AddPeer(std::unique_ptr<MNetworkPeer> peer);
    // Takes the peer out of the list and hands it to the caller; none when it is not there.
    std::unique_ptr<MNetworkPeer> RemovePeer(MNetworkPeer* peer);
    bool HasPeer(const MNetworkPeer* peer) const;
    MNetworkPeer* FirstPeer() const { return peers.empty() ? nullptr : peers.front().get(); }
    const std::vector<std::unique_ptr<MNetworkPeer>>& Peers() const { return peers; }
    void ReportPeerJoined(MNetworkPeer* peer);
    // The peers reported since the last call, in report order.
    std::vector<MNetworkPeer*> TakeJoinedPeers();
    std::vector<MNetworkPeer*> TakeLeftPeers();
    // Lowers the grace timer by the frame time while it is above -1.
    void TickGrace(float frameTime);
    // DisconnectFromServerInner, then state 2.
    void Leave();
    // When exactly one peer's player is in the scene, clears the first peer's flag and answers true.
    bool CheckLastInScene();

    // The bytes waiting in the peer's buffer of channel 0-2, or of all three for 3.
    int32_t GetPendingBytes(MNetworkPeer& peer, int32_t channel);
    // Adds a sent packet's size to the peer's pair (channels 0 and 1, peers 0 to 7 only).
    void CountSentBytes(const MNetworkPeer& peer, int32_t channel, int32_t bytes);

    cNetworkClientOwner* owner;
    int32_t phase = 0;
    float graceTimer = 0.0f;
    // {channel 0, channel 1} per peer index 0-7.
    std::array<std::array<uint32_t, 2>, kCountedPeers> sentBytes{};
    // {every channel but 1, channel 1}.
    std::array<uint32_t, 2> receivedBytes{};
    int32_t state = 0;

protected:
    // Writes the packet header (tick, channel) into an empty buffer.
    void WriteHeader(cBitWriter& buffer, int32_t channel);
    // Sends the buffer when it holds a byte, then empties it.
    void SendAndReset(MNetworkPeer& peer, int32_t channel);

    std::vector<std::unique_ptr<MNetworkPeer>> peers;
    std::mutex leftLock;
    std::vector<MNetworkPeer*> leftPeers;
    std::mutex joinedLock;
    std::vector<MNetworkPeer*> joinedPeers;
    std::mutex receivedLock;
    std::vector<std::unique_ptr<MMultiMsg>> received;
};

// One hosted game found on the local network.
struct MFoundGame {
    static constexpr int32_t kSessionInfoBytes = 136;

    cString engine;
    // The host's session information; none unless exactly 136 bytes arrived.
    std::unique_ptr<uint8_t[]> sessionInfo;
    std::array<uint8_t, 8> keyId{};
    std::array<uint8_t, 16> key{};
    std::array<uint8_t, MNetworkPeer::kNetAddressBytes> netAddress{};

    // Keeps a copy of the session information when it has the record's size.
    bool SetSessionInfo(const uint8_t* data, int32_t size);
};

class MNetworkJoinClient : public MNetworkClient {
public:
    explicit MNetworkJoinClient(cNetworkClientOwner* owner);
    ~MNetworkJoinClient() override;

    bool IsHost() const override { return false; }

    // The joining side's network operations (the online variant supplies them).
    virtual bool BeginEnumeration() { return true; }
    virtual void EndEnumeration() {}
    // Two records describe one game when their key identifiers are equal.
    virtual bool IsSameGame(const MFoundGame& a, const MFoundGame& b) const { return a.keyId == b.keyId; }
    // The record of the game being joined; none here.
    virtual const MFoundGame* GetJoinedGame() const { return nullptr; }
    virtual bool ConnectToServerInner() { return false; }
    virtual bool ConnectToGame(const MFoundGame& game) { return false; }

    // Called from the network side: the game waits in the new list until MergeFoundGames.
    void AddFoundGame(std::unique_ptr<MFoundGame> game);
    // Each new record replaces the found record of the same game or is appended.
    void MergeFoundGames();
    void ClearFoundGames();
    // ClearFoundGames, then BeginEnumeration.
    bool StartEnumeration();
    // ConnectToGame with the found game at index; false for an index outside the list.
    bool ConnectToFoundGame(int32_t index);
    // Read on the main thread only.
    const std::vector<std::unique_ptr<MFoundGame>>& FoundGames() const { return foundGames; }

protected:
    std::vector<std::unique_ptr<MFoundGame>> foundGames;
    std::vector<std::unique_ptr<MFoundGame>> newGames;
    std::mutex gamesLock;
};

class MNetworkHostClient : public MNetworkClient {
public:
    explicit MNetworkHostClient(cNetworkClientOwner* owner);
    ~MNetworkHostClient() override = default;

    bool IsHost() const override { return true; }
};
