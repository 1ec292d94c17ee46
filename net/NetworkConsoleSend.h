#pragma once
// The datagram transport of multiplayer play: connectionless datagrams with a 3-byte header, and
// connections (one per remote IPv4 address, at most 16) whose datagrams carry an 8-byte header
// with a kind, a 10-bit sequence number, a 10-bit acknowledgement and a 24-bit acknowledgement
// bitmap. Reliable kinds are resent until acknowledged (at most 24 beyond the acknowledgement in
// flight) and delivered in order without gaps; each connection keeps a delay estimate, a latency
// level that sets how many unreliable datagrams the host sheds, a keep-alive and its time-outs.
//
// Two threads move the datagrams, each stepping every 25 ms: the send thread sends what is due
// and the receive thread reads every registered socket. Both steps are public, so tests run them
// by hand with the threads off and a clock of their own. All datagrams live in two pools of 1,000
// buffers made at construction. Wire formats are in NetworkConsoleSend.cpp.
#include "core/SingletonBase.h"
#include "net/LatencySimulation.h"
#include "platform/socket/Sockets.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cNetworkConsoleSend : public cSingletonBase {
public:
    // Datagram kinds.
    static constexpr int32_t kKindConnect = 0;
    static constexpr int32_t kKindAccepted = 1;
    static constexpr int32_t kKindRefusedNotReady = 2;
    static constexpr int32_t kKindRefusedFull = 3;
    static constexpr int32_t kKindRefusedNoSlot = 4;
    static constexpr int32_t kKindUnreliableData = 5;
    static constexpr int32_t kKindReliableData = 6;
    static constexpr int32_t kKindDisconnect = 7;
    static constexpr int32_t kKindKeepAlive = 8;
    static constexpr int32_t kKindRefusedRank = 10;

    static constexpr int32_t kConnectionCount = 16;
    static constexpr int32_t kPoolSize = 1000;
    static constexpr int32_t kMaxSockets = 12;
    static constexpr int32_t kMaxDatagram = 2048;
    static constexpr int32_t kHeaderSize = 8;
    static constexpr int32_t kLooseHeaderSize = 3;
    static constexpr int32_t kMaxPayload = kMaxDatagram - kHeaderSize;
    static constexpr int32_t kMaxLoosePayload = kMaxDatagram - kLooseHeaderSize;
    static constexpr int32_t kAckWindow = 24;
    // Reliable datagrams a queue of a connection holds beyond a gap, waiting for it to be filled.
    // A peer sends at most kAckWindow past the acknowledgement (a closing one its whole queue once,
    // and what lies beyond a gap it never fills cannot be delivered); more came from a peer that
    // numbered them far ahead on purpose, to fill the shared pool for everybody: they are dropped
    // unacknowledged, so an honest sender sends them again once the gap is filled.
    static constexpr int32_t kMaxHeldAhead = 64;
    static constexpr int32_t kBacklogLimit = 168;
    static constexpr int32_t kStepMilliseconds = 25;

    // Whether a kind is reliable and the queue it uses (0-2; kinds beyond 15 are unreliable).
    static bool IsReliableKind(int32_t kind);
    static int32_t KindQueue(int32_t kind);
    // Widens a received 10-bit sequence number against the last gap-free number of its queue.
    static uint32_t WidenSequence(uint32_t low10, uint32_t lastInOrder);
    // Widens a received 10-bit acknowledgement against the sender's last assigned number.
    static uint32_t WidenAck(uint32_t low10, uint32_t lastAssigned);

    struct sOptions {
        // Publish as the process's transport (Instance) and let the singleton registry destroy it.
        bool registerSingleton = true;
        // Start the send and receive threads; without them tests call SendStep and ReceiveStep.
        bool startThreads = true;
        // Sockets of this backend; null uses GetSocketBackend() at each call.
        platform::cSocketBackend* sockets = nullptr;
        // The clock in seconds; null reads the monotonic clock.
        std::function<double()> clock;
    };

    cNetworkConsoleSend();
    explicit cNetworkConsoleSend(sOptions options);
    // Stops the threads when Stop was not called.
    ~cNetworkConsoleSend() override;
    cNetworkConsoleSend(const cNetworkConsoleSend&) = delete;
    cNetworkConsoleSend& operator=(const cNetworkConsoleSend&) = delete;

    // The registered transport, or null.
    static cNetworkConsoleSend* Instance();

    // Asks both threads to end and waits until they have.
    void Stop();
    bool IsStopped() const;

    // Fills one latency level (0-15); levels above the highest filled one are never entered.
    void SetLatencyLevel(int32_t index, float maxLatency, float minLatency, float packetDrop, float syncSendWeight);
    const sLatencyLevel& GetLatencyLevel(int32_t index) const;
    // Set by the hosting side: a received "CONNECT" may open a connection, and the load rule applies.
    void SetAccepting(bool on);
    bool IsAccepting() const;

    // Adds a socket unless registered (at most 12); its position, or -1 when full.
    int32_t RegisterSocket(platform::SOCKET socket, uint8_t tag = 0);
    // Frees the socket's waiting connectionless datagrams; closes every connection with the last.
    void UnregisterSocket(platform::SOCKET socket);

    // Connections, found by the IPv4 address alone (the port is not compared).
    void ClaimConnection(const platform::sSockAddr& address);
    int32_t FindConnection(const platform::sSockAddr& address);
    // The connection closes `seconds` from now (or at its earlier pending close).
    void SetCloseDeadline(const platform::sSockAddr& address, double seconds);
    void CloseConnection(const platform::sSockAddr& address);

    // Queues a datagram of `kind` for the send thread. False when no buffer is free, when a
    // connection datagram has no connection, or when the payload is too long. A datagram that the
    // load rule sheds still answers true.
    bool QueuePacket(platform::SOCKET socket, const platform::sSockAddr& address, int32_t kind, const void* data,
                     int32_t length, bool connectionless);
    // Takes the next waiting datagram of the socket: copies its source, its kind and at most size
    // bytes of its payload and answers the payload's length (which may exceed size); -1 when
    // nothing waits. Reliable datagrams come in order and without gaps.
    int32_t ReceivePacket(platform::SOCKET socket, platform::sSockAddr* address, int32_t* kind, void* buffer,
                          int32_t size, bool connectionless);

    // The connection's delay estimate (seconds) and its level; 1.0 without a connection.
    float EstimateDelay(const platform::sSockAddr& address, int32_t* level = nullptr);
    // Reliable datagrams not yet acknowledged; 100 without a connection.
    int32_t GetBacklog(const platform::sSockAddr& address);
    // The sync send weight of the connection's level; 1.0 without a connection.
    float GetSendWeight(const platform::sSockAddr& address);
    // Seconds since the connection last received; 666 without a connection.
    float SecondsSinceReceive(const platform::sSockAddr& address);

    // The socket calls of the transport, made under its queue lock; a failure reads the last error.
    int32_t SendTo(platform::SOCKET socket, const void* data, int32_t length, const platform::sSockAddr& address);
    int32_t ReceiveFrom(platform::SOCKET socket, void* buffer, int32_t size, platform::sSockAddr* address);

    // Told of each connection datagram sent and of each data datagram (kinds 5, 6) received, with
    // the connection's index and the whole datagram; called on the transport's threads.
    using DatagramHook = std::function<void(int32_t connection, const uint8_t* datagram, int32_t length)>;
    void SetDatagramHooks(DatagramHook sent, DatagramHook received);

    // What the reliable queue did since the transport was made, over every connection: datagrams
    // put on the wire for the first time and again (a resend: no acknowledgement came within its
    // interval), those acknowledged, and the time from queueing to acknowledgement (the round trip
    // with any wait in the queue and any resends) of those whose delay sample was still kept (the
    // ring keeps the last 32 queued; a datagram that waited behind more is not timed).
    struct sReliableCounts {
        int64_t sent = 0;
        int64_t resent = 0;
        int64_t acknowledged = 0;
        int64_t timed = 0;
        double delaySum = 0.0;
        double longestDelay = 0.0;
    };
    sReliableCounts ReliableCounts() const;
    // The counts as one line of the log: "cNetworkConsoleSend: reliable datagrams sent S, resent R
    // (P % of the sends), acknowledged A; T timed: M ms on average, at most L ms", P = R / (S + R).
    static std::string DescribeCounts(const sReliableCounts& counts);

    // One step of each thread (without the 25 ms sleep), for the threads and for tests.
    void SendStep();
    void ReceiveStep();

    // The clock the transport reads (seconds).
    double Now() const;
    // A connection's sequence[1] and its peer's acknowledgement (tests and the statistics).
    uint32_t LastSequence(const platform::sSockAddr& address);
    int32_t FreeSendBuffers();
    int32_t FreeReceiveBuffers();

private:
    struct sState;
    void Construct(sOptions options);
    void StartThreads();
    void SendThreadMain();
    void ReceiveThreadMain();

    std::unique_ptr<sState> state;
    bool registered = false;
};
