// Wire formats.
//
// Connection datagram (at most 2,048 bytes):
//   0-1  datagram length - 2, little-endian (so at least 6)
//   2    kind in bits 0-3; bits 8-9 of the acknowledgement in bits 4-5; bits 8-9 of the sequence
//        number in bits 6-7
//   3    bits 0-7 of the sequence number (0 for unreliable kinds)
//   4    bits 0-7 of the acknowledgement: the last reliable number of queue 1 received without a gap
//   5-7  acknowledgement bitmap, low byte first: bit k means number ack + 1 + k has arrived
//   8-   payload
// Connectionless datagram: 3, 0, kind, payload. A datagram whose first two bytes are 3 and 0 is
// connectionless (a connection datagram's length field is at least 6).
//
// Only the low 10 bits of a sequence number travel; each end widens them back against the last
// number it knows, which works while the two ends stay within 512 of each other (the sender keeps
// at most 24 beyond the acknowledgement in flight).
#include "net/NetworkConsoleSend.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/RecursiveLock.h"
#include "core/SingletonRegistry.h"
#include "platform/thread/SysThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using platform::INVALID_SOCKET;
using platform::SOCKET;
using platform::sSockAddr;

namespace {

std::atomic<cNetworkConsoleSend*> g_instance{nullptr};

constexpr int32_t kNone = -1;
constexpr int32_t kRingSize = 32;
constexpr double kDueAtOnce = 1000.0;
constexpr double kMaxSampleDelay = 1.8;
constexpr double kMaxResendDelay = 0.45;
constexpr double kKeepAliveInterval = 0.5;
constexpr double kSilentSendClose = 6.0;
constexpr int32_t kLoadRuleLength = 32;

struct sSendBuffer {
    int32_t next = kNone;
    SOCKET socket = INVALID_SOCKET;
    sSockAddr to;
    int32_t kind = 0;
    bool connectionless = false;
    int32_t length = 0;
    double lastSendTime = 0.0;
    uint32_t sequence = 0;
    // Times a reliable datagram went on the wire; from the second on each is a resend.
    int32_t sends = 0;
    uint8_t data[cNetworkConsoleSend::kMaxDatagram];
};

struct sReceiveBuffer {
    int32_t next = kNone;
    SOCKET socket = INVALID_SOCKET;
    sSockAddr from;
    int32_t length = 0;
    uint32_t sequence = 0;
    uint8_t data[cNetworkConsoleSend::kMaxDatagram];
};

struct sList {
    int32_t head = kNone;
    int32_t tail = kNone;
};

struct sSample {
    bool measured = false;
    uint32_t sequence = 0;
    double queueTime = 0.0;
    double delay = 0.0;
};

struct sConnection {
    bool free = true;
    sSockAddr address;
    SOCKET socket = INVALID_SOCKET;
    bool closing = false;
    double closeAt = 0.0;
    double lastReceive = 0.0;
    double lastSend = -1.0;
    bool ackValid[3] = {true, true, true};
    uint32_t inOrder[3] = {};
    uint32_t delivered[2] = {};
    uint32_t ackBitmap = 0;
    sList receive[3];
    uint32_t acked[3] = {};
    uint32_t peerBitmap = 0;
    uint32_t sequence[2] = {};
    sList send[3];
    sSample ring[2][kRingSize];
    int32_t sampleCount = 0;
    double sampleSum = 0.0;
    int32_t level = 0;
    double dropAccumulator = 0.0;
};

// A fixed list of buffer numbers (the connectionless queues), oldest first.
struct sNumberList {
    uint16_t numbers[cNetworkConsoleSend::kPoolSize];
    int32_t count = 0;

    void Push(int32_t number) {
        if (count < cNetworkConsoleSend::kPoolSize) numbers[count++] = uint16_t(number);
    }
    void RemoveAt(int32_t at) {
        std::memmove(numbers + at, numbers + at + 1, size_t(count - at - 1) * sizeof numbers[0]);
        --count;
    }
};

uint16_t ReadU16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

bool SameIp(const sSockAddr& a, const sSockAddr& b) {
    return a.address == b.address;
}

} // namespace

struct cNetworkConsoleSend::sState {
    sOptions options;
    sLatencyLevel levels[kLatencyLevelCount];
    int32_t filledLevels = 0;
    cRecursiveLock queueLock;
    cRecursiveLock controlLock;
    bool accepting = false;
    platform::cSysThread sendThread;
    platform::cSysThread receiveThread;
    bool threadsStarted = false;
    SOCKET sockets[kMaxSockets];
    uint8_t socketTags[kMaxSockets] = {};
    int32_t socketCount = 0;
    sConnection connections[kConnectionCount];
    sNumberList sendNow;
    sNumberList receivedLoose;
    sSendBuffer sendPool[kPoolSize];
    int32_t sendFree = kNone;
    sReceiveBuffer receivePool[kPoolSize];
    int32_t receiveFree = kNone;
    bool stopRequested = false;
    bool sendRunning = false;
    bool receiveRunning = false;
    DatagramHook sentHook;
    DatagramHook receivedHook;
    cNetworkConsoleSend::sReliableCounts counts;

    platform::cSocketBackend* Sockets() const {
        return options.sockets ? options.sockets : platform::GetSocketBackend();
    }

    // Pools.
    int32_t TakeSend() {
        const int32_t taken = sendFree;
        if (taken != kNone) sendFree = sendPool[taken].next;
        return taken;
    }
    void GiveSend(int32_t number) {
        sendPool[number].next = sendFree;
        sendFree = number;
    }
    int32_t TakeReceive() {
        const int32_t taken = receiveFree;
        if (taken != kNone) receiveFree = receivePool[taken].next;
        return taken;
    }
    void GiveReceive(int32_t number) {
        receivePool[number].next = receiveFree;
        receiveFree = number;
    }

    // Queues of send buffers and of receive buffers, linked through `next`.
    template <class Buffer> static void Append(Buffer* pool, sList& list, int32_t number) {
        pool[number].next = kNone;
        if (list.tail == kNone)
            list.head = number;
        else
            pool[list.tail].next = number;
        list.tail = number;
    }
    template <class Buffer> static void Unlink(Buffer* pool, sList& list, int32_t previous, int32_t number) {
        const int32_t following = pool[number].next;
        if (previous == kNone)
            list.head = following;
        else
            pool[previous].next = following;
        if (list.tail == number) list.tail = previous;
        pool[number].next = kNone;
    }

    int32_t Find(const sSockAddr& address) const {
        for (int32_t i = 0; i < kConnectionCount; ++i)
            if (!connections[i].free && SameIp(connections[i].address, address)) return i;
        return kNone;
    }

    void ResetConnection(sConnection& connection, double now) {
        connection = sConnection();
        connection.lastReceive = now;
    }

    void CloseIndex(int32_t index, double now) {
        sConnection& connection = connections[index];
        for (sList& list : connection.send) {
            for (int32_t number = list.head; number != kNone;) {
                const int32_t following = sendPool[number].next;
                GiveSend(number);
                number = following;
            }
        }
        for (sList& list : connection.receive) {
            for (int32_t number = list.head; number != kNone;) {
                const int32_t following = receivePool[number].next;
                GiveReceive(number);
                number = following;
            }
        }
        ResetConnection(connection, now);
    }

    void SetCloseDeadline(int32_t index, double now, double seconds) {
        sConnection& connection = connections[index];
        const double at = now + seconds;
        connection.closeAt = connection.closing ? std::min(connection.closeAt, at) : at;
        connection.closing = true;
    }

    // The estimate that EstimateDelay answers: the largest of the recent delays, so a stall shows
    // before its acknowledgements arrive.
    double Estimate(const sConnection& connection, double now) const {
        const uint32_t sent = connection.sequence[1];
        if (sent == 0) return 0.1;
        int64_t n = int64_t(sent) - int64_t(connection.acked[1]);
        n = std::min<int64_t>(std::max<int64_t>(n, 4), sent);
        double largest[4] = {};
        int32_t held = 0;
        int32_t entry = int32_t(sent % kRingSize);
        for (int64_t k = 0; k < n; ++k) {
            const sSample& sample = connection.ring[1][entry];
            const double value = sample.measured ? sample.delay : now - sample.queueTime;
            entry = entry == 0 ? kRingSize - 1 : entry - 1;
            // The four largest, falling.
            int32_t at;
            if (held < 4)
                at = held++;
            else if (value > largest[3])
                at = 3;
            else
                continue;
            while (at > 0 && largest[at - 1] < value) {
                largest[at] = largest[at - 1];
                --at;
            }
            largest[at] = value;
        }
        const int32_t used = int32_t(std::min<int64_t>(n, 4));
        double sum = 0.0;
        for (int32_t i = 0; i < used; ++i)
            sum += largest[i];
        return sum / used;
    }

    // Appends a connection datagram (length and payload written) to its connection's queues.
    // False when the load rule sheds it.
    bool Enqueue(int32_t index, int32_t number, int32_t kind, double now) {
        sConnection& connection = connections[index];
        sSendBuffer& buffer = sendPool[number];
        connection.socket = buffer.socket;
        const double delay = Estimate(connection, now);
        if (delay > levels[connection.level].maxLatency) {
            // Levels past the last one filled from the tuning are all zero: rising into them would
            // never come back down.
            if (connection.level + 1 < filledLevels) ++connection.level;
        } else if (connection.level > 0 && delay < levels[connection.level].minLatency) {
            --connection.level;
        }
        const sLatencyLevel& level = levels[connection.level];
        buffer.data[2] = uint8_t(kind);
        buffer.kind = kind;
        if (!IsReliableKind(kind)) {
            connection.dropAccumulator += level.packetDrop;
            if (connection.dropAccumulator >= 1.0) {
                connection.dropAccumulator -= 1.0;
                if (accepting && buffer.length > kLoadRuleLength) return false;
            }
            buffer.data[3] = 0;
            buffer.sequence = 0;
            buffer.lastSendTime = now - kDueAtOnce;
            Append(sendPool, connection.send[2], number);
            return true;
        }
        const int32_t queue = KindQueue(kind);
        const uint32_t sequence = ++connection.sequence[queue];
        buffer.sequence = sequence;
        buffer.sends = 0;
        buffer.data[3] = uint8_t(sequence & 0xFF);
        buffer.data[2] = uint8_t(buffer.data[2] | (((sequence >> 8) & 3) << 6));
        buffer.lastSendTime = now - kDueAtOnce;
        Append(sendPool, connection.send[queue], number);
        sSample& sample = connection.ring[queue][sequence % kRingSize];
        if (queue == 1 && sample.measured) {
            --connection.sampleCount;
            connection.sampleSum -= sample.delay;
        }
        sample = sSample{false, sequence, now, 0.0};
        return true;
    }

    struct sPicked {
        int32_t number = kNone;
        bool acknowledged = false;
        bool unreliable = false;
    };

    sPicked Pick(sConnection& connection, double now, double interval) {
        for (int32_t queue = 0; queue < 3; ++queue) {
            sList& list = connection.send[queue];
            const bool unreliable = queue == 2 || connection.closing;
            int32_t previous = kNone;
            for (int32_t number = list.head; number != kNone; previous = number, number = sendPool[number].next) {
                sSendBuffer& buffer = sendPool[number];
                if (unreliable) {
                    buffer.lastSendTime = now;
                    Unlink(sendPool, list, previous, number);
                    return {number, false, true};
                }
                if (buffer.sequence <= connection.acked[queue]) {
                    Unlink(sendPool, list, previous, number);
                    return {number, true, false};
                }
                if (buffer.sequence > connection.acked[queue] + kAckWindow) continue;
                if (now - buffer.lastSendTime >= interval) {
                    buffer.lastSendTime = now;
                    Unlink(sendPool, list, previous, number);
                    Append(sendPool, list, number);
                    return {number, false, false};
                }
            }
        }
        return {};
    }

    void WriteAck(sConnection& connection, sSendBuffer& buffer) {
        if (!connection.ackValid[1]) {
            uint32_t bitmap = 0;
            for (int32_t number = connection.receive[1].head; number != kNone; number = receivePool[number].next) {
                const int64_t ahead = int64_t(receivePool[number].sequence) - int64_t(connection.inOrder[1]);
                if (ahead >= 1 && ahead <= kAckWindow) bitmap |= 1u << (ahead - 1);
            }
            connection.ackBitmap = bitmap;
            connection.ackValid[1] = true;
        }
        const uint32_t ack = connection.inOrder[1];
        buffer.data[4] = uint8_t(ack & 0xFF);
        buffer.data[2] = uint8_t((buffer.data[2] & ~0x30) | (((ack >> 8) & 3) << 4));
        buffer.data[5] = uint8_t(connection.ackBitmap);
        buffer.data[6] = uint8_t(connection.ackBitmap >> 8);
        buffer.data[7] = uint8_t(connection.ackBitmap >> 16);
    }

    void TakeAcknowledgement(sConnection& connection, uint32_t ack, uint32_t bitmap, double now) {
        // An acknowledgement of numbers never sent is no acknowledgement.
        if (ack > connection.sequence[1]) return;
        if (ack < connection.acked[1]) return;
        if (ack == connection.acked[1] && (bitmap & ~connection.peerBitmap) == 0) return;
        connection.acked[1] = ack;
        connection.peerBitmap = bitmap;
        sList& list = connection.send[1];
        int32_t previous = kNone;
        for (int32_t number = list.head; number != kNone;) {
            const int32_t following = sendPool[number].next;
            const uint32_t sequence = sendPool[number].sequence;
            const int64_t beyond = int64_t(sequence) - int64_t(ack) - 1;
            const bool done = sequence <= ack || (beyond < kAckWindow && (bitmap >> beyond) & 1);
            if (!done) {
                previous = number;
                number = following;
                continue;
            }
            ++counts.acknowledged;
            sSample& sample = connection.ring[1][sequence % kRingSize];
            if (sample.sequence == sequence && !sample.measured) {
                const double delay = now - sample.queueTime;
                ++counts.timed;
                counts.delaySum += delay;
                counts.longestDelay = std::max(counts.longestDelay, delay);
                sample.delay = std::min(delay, kMaxSampleDelay);
                sample.measured = true;
                ++connection.sampleCount;
                connection.sampleSum += sample.delay;
            }
            Unlink(sendPool, list, previous, number);
            GiveSend(number);
            number = following;
        }
    }

    // Datagrams of the queue held behind a gap (numbered past the last gap-free one).
    int32_t HeldAhead(const sList& list, uint32_t inOrder) const {
        int32_t held = 0;
        for (int32_t number = list.head; number != kNone; number = receivePool[number].next)
            if (receivePool[number].sequence > inOrder) ++held;
        return held;
    }

    bool Waiting(const sList& list, uint32_t sequence) const {
        for (int32_t number = list.head; number != kNone; number = receivePool[number].next)
            if (receivePool[number].sequence == sequence) return true;
        return false;
    }

    void Store(sConnection& connection, int32_t queue, SOCKET socket, const sSockAddr& from, const uint8_t* data,
               int32_t length, uint32_t sequence) {
        const int32_t number = TakeReceive();
        if (number == kNone) return;
        sReceiveBuffer& buffer = receivePool[number];
        buffer.socket = socket;
        buffer.from = from;
        buffer.length = length;
        buffer.sequence = sequence;
        std::memcpy(buffer.data, data, size_t(length));
        Append(receivePool, connection.receive[queue], number);
        if (queue == 2 || sequence != connection.inOrder[queue] + 1) return;
        do {
            ++connection.inOrder[queue];
        } while (Waiting(connection.receive[queue], connection.inOrder[queue] + 1));
    }

    void Received(SOCKET socket, const sSockAddr& from, const uint8_t* data, int32_t length, double now) {
        // Nothing is read from a datagram shorter than its header or whose length field disagrees.
        if (length < kLooseHeaderSize) return;
        if (data[0] == 3 && data[1] == 0) {
            const int32_t number = TakeReceive();
            if (number == kNone) return;
            sReceiveBuffer& buffer = receivePool[number];
            buffer.socket = socket;
            buffer.from = from;
            buffer.length = length;
            buffer.sequence = 0;
            std::memcpy(buffer.data, data, size_t(length));
            receivedLoose.Push(number);
            return;
        }
        if (length < kHeaderSize || ReadU16(data) != length - 2) return;
        const int32_t kind = data[2] & 0x0F;
        int32_t index = Find(from);
        if (index == kNone) {
            if (kind != kKindConnect || !accepting) return;
            ClaimIndex(from, now);
            index = Find(from);
            if (index == kNone) return;
        }
        sConnection& connection = connections[index];
        connection.lastReceive = now;
        const uint32_t ack = WidenAck(data[4] | (((data[2] >> 4) & 3u) << 8), connection.sequence[1]);
        const uint32_t bitmap = data[5] | (data[6] << 8) | (uint32_t(data[7]) << 16);
        TakeAcknowledgement(connection, ack, bitmap, now);
        if (IsReliableKind(kind)) {
            const int32_t queue = KindQueue(kind);
            const uint32_t sequence = WidenSequence(data[3] | (((data[2] >> 6) & 3u) << 8), connection.inOrder[queue]);
            const bool beyondGap = sequence > connection.inOrder[queue] + 1;
            if (sequence > connection.inOrder[queue] && !Waiting(connection.receive[queue], sequence) &&
                !(beyondGap && HeldAhead(connection.receive[queue], connection.inOrder[queue]) >= kMaxHeldAhead)) {
                connection.ackValid[queue] = false;
                Store(connection, queue, socket, from, data, length, sequence);
            }
        } else if (kind != kKindKeepAlive) {
            Store(connection, 2, socket, from, data, length, 0);
        }
        if ((kind == kKindUnreliableData || kind == kKindReliableData) && receivedHook)
            receivedHook(index, data, length);
    }

    // A fresh connection has not been silent: its silence counts from the claim, not from the
    // record's last reset, which may lie long before.
    void ClaimIndex(const sSockAddr& address, double now) {
        if (Find(address) != kNone) return;
        for (sConnection& connection : connections) {
            if (!connection.free) continue;
            connection.free = false;
            connection.address = address;
            connection.lastReceive = now;
            return;
        }
    }
};

bool cNetworkConsoleSend::IsReliableKind(int32_t kind) {
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

int32_t cNetworkConsoleSend::KindQueue(int32_t kind) {
    return IsReliableKind(kind) ? 1 : 2;
}

uint32_t cNetworkConsoleSend::WidenSequence(uint32_t low10, uint32_t lastInOrder) {
    const int64_t last = lastInOrder;
    int64_t value = (last & ~int64_t(1023)) | (low10 & 1023);
    if (value > 1023 && value > last + 512)
        value -= 1024;
    else if (last >= 512 && value < last - 512)
        value += 1024;
    return uint32_t(value);
}

uint32_t cNetworkConsoleSend::WidenAck(uint32_t low10, uint32_t lastAssigned) {
    const int64_t last = lastAssigned;
    int64_t value = (last & ~int64_t(1023)) | (low10 & 1023);
    if (value > 1023 && value > last) value -= 1024;
    return uint32_t(value);
}

cNetworkConsoleSend::cNetworkConsoleSend() {
    Construct(sOptions());
}

cNetworkConsoleSend::cNetworkConsoleSend(sOptions options) {
    Construct(std::move(options));
}

void cNetworkConsoleSend::Construct(sOptions options) {
    state = std::make_unique<sState>();
    state->options = std::move(options);
    if (state->options.registerSingleton) {
        cSingletonRegistry* registry = GetSingletonRegistry();
        cLockGuard guard(registry->Lock());
        g_instance.store(this, std::memory_order_release);
        registry->Add(this);
        registered = true;
    }
    // The tuning may have been read before the transport exists.
    state->filledLevels = GetLatencySimulationLevelCount();
    for (int32_t i = 0; i < kLatencyLevelCount; ++i)
        state->levels[i] = *GetLatencySimulationLevel(i);
    const double now = Now();
    for (sConnection& connection : state->connections)
        state->ResetConnection(connection, now);
    for (int32_t i = 0; i < kPoolSize; ++i) {
        state->sendPool[i].next = i + 1 < kPoolSize ? i + 1 : kNone;
        state->receivePool[i].next = i + 1 < kPoolSize ? i + 1 : kNone;
    }
    state->sendFree = 0;
    state->receiveFree = 0;
    if (state->options.startThreads) StartThreads();
}

cNetworkConsoleSend::~cNetworkConsoleSend() {
    Stop();
    if (registered) {
        cNetworkConsoleSend* self = this;
        g_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    }
}

cNetworkConsoleSend* cNetworkConsoleSend::Instance() {
    return g_instance.load(std::memory_order_acquire);
}

void cNetworkConsoleSend::StartThreads() {
    state->threadsStarted = true;
    state->sendThread.Create([this] { SendThreadMain(); }, false);
    state->receiveThread.Create([this] { ReceiveThreadMain(); }, false);
    // Best effort: Linux refuses a raise to an unprivileged process.
    state->sendThread.SetPriority(platform::THREAD_PRIORITY_ABOVE_NORMAL);
    state->receiveThread.SetPriority(platform::THREAD_PRIORITY_ABOVE_NORMAL);
}

void cNetworkConsoleSend::SendThreadMain() {
    platform::SetCurrentThreadName("cNetworkConsoleSend::sSendThread");
    for (;;) {
        {
            cLockGuard guard(state->controlLock);
            if (state->stopRequested) {
                state->sendRunning = false;
                return;
            }
            state->sendRunning = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
        SendStep();
    }
}

void cNetworkConsoleSend::ReceiveThreadMain() {
    platform::SetCurrentThreadName("cNetworkConsoleSend::sRecvThread");
    for (;;) {
        {
            cLockGuard guard(state->controlLock);
            if (state->stopRequested) {
                state->receiveRunning = false;
                return;
            }
            state->receiveRunning = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMilliseconds));
        ReceiveStep();
    }
}

void cNetworkConsoleSend::Stop() {
    {
        cLockGuard guard(state->controlLock);
        state->stopRequested = true;
    }
    if (!state->threadsStarted) return;
    for (;;) {
        {
            cLockGuard guard(state->controlLock);
            if (!state->sendRunning && !state->receiveRunning) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A thread that had not yet run its first check ends at it.
    state->sendThread.Join();
    state->receiveThread.Join();
    state->threadsStarted = false;
}

bool cNetworkConsoleSend::IsStopped() const {
    cLockGuard guard(state->controlLock);
    return state->stopRequested;
}

double cNetworkConsoleSend::Now() const {
    if (state->options.clock) return state->options.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void cNetworkConsoleSend::SetLatencyLevel(int32_t index, float maxLatency, float minLatency, float packetDrop,
                                          float syncSendWeight) {
    if (index < 0 || index >= kLatencyLevelCount) return;
    cLockGuard guard(state->queueLock);
    sLatencyLevel& level = state->levels[index];
    level.maxLatency = maxLatency;
    level.minLatency = minLatency;
    level.meanLatency = (maxLatency + minLatency) * 0.5f;
    level.packetDrop = packetDrop;
    level.syncSendWeight = syncSendWeight;
    state->filledLevels = std::max(state->filledLevels, index + 1);
}

const sLatencyLevel& cNetworkConsoleSend::GetLatencyLevel(int32_t index) const {
    return state->levels[std::clamp(index, 0, kLatencyLevelCount - 1)];
}

void cNetworkConsoleSend::SetAccepting(bool on) {
    cLockGuard guard(state->queueLock);
    state->accepting = on;
}

bool cNetworkConsoleSend::IsAccepting() const {
    cLockGuard guard(state->queueLock);
    return state->accepting;
}

int32_t cNetworkConsoleSend::RegisterSocket(SOCKET socket, uint8_t tag) {
    cLockGuard guard(state->queueLock);
    for (int32_t i = 0; i < state->socketCount; ++i)
        if (state->sockets[i] == socket) return i;
    if (state->socketCount >= kMaxSockets) return -1;
    state->sockets[state->socketCount] = socket;
    state->socketTags[state->socketCount] = tag;
    return state->socketCount++;
}

void cNetworkConsoleSend::UnregisterSocket(SOCKET socket) {
    cLockGuard guard(state->queueLock);
    sState& s = *state;
    for (int32_t i = s.sendNow.count - 1; i >= 0; --i) {
        if (s.sendPool[s.sendNow.numbers[i]].socket != socket) continue;
        s.GiveSend(s.sendNow.numbers[i]);
        s.sendNow.RemoveAt(i);
    }
    for (int32_t i = s.receivedLoose.count - 1; i >= 0; --i) {
        if (s.receivePool[s.receivedLoose.numbers[i]].socket != socket) continue;
        s.GiveReceive(s.receivedLoose.numbers[i]);
        s.receivedLoose.RemoveAt(i);
    }
    int32_t at = 0;
    while (at < s.socketCount && s.sockets[at] != socket)
        ++at;
    if (at == s.socketCount) return;
    for (int32_t i = at; i + 1 < s.socketCount; ++i) {
        s.sockets[i] = s.sockets[i + 1];
        s.socketTags[i] = s.socketTags[i + 1];
    }
    --s.socketCount;
    if (s.socketCount == 0) {
        const double now = Now();
        for (int32_t i = 0; i < kConnectionCount; ++i)
            s.CloseIndex(i, now);
    }
}

void cNetworkConsoleSend::ClaimConnection(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    state->ClaimIndex(address, Now());
}

int32_t cNetworkConsoleSend::FindConnection(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    return state->Find(address);
}

void cNetworkConsoleSend::SetCloseDeadline(const sSockAddr& address, double seconds) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index != kNone) state->SetCloseDeadline(index, Now(), seconds);
}

void cNetworkConsoleSend::CloseConnection(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index != kNone) state->CloseIndex(index, Now());
}

bool cNetworkConsoleSend::QueuePacket(SOCKET socket, const sSockAddr& address, int32_t kind, const void* data,
                                      int32_t length, bool connectionless) {
    if (length < 0 || (length > 0 && !data) || kind < 0 || kind > 15) return false;
    if (length > (connectionless ? kMaxLoosePayload : kMaxPayload)) return false;
    cLockGuard guard(state->queueLock);
    sState& s = *state;
    const int32_t number = s.TakeSend();
    if (number == kNone) return false;
    sSendBuffer& buffer = s.sendPool[number];
    buffer.socket = socket;
    buffer.to = address;
    buffer.kind = kind;
    buffer.connectionless = connectionless;
    buffer.sequence = 0;
    if (connectionless) {
        buffer.data[0] = 3;
        buffer.data[1] = 0;
        buffer.data[2] = uint8_t(kind);
        if (length > 0) std::memcpy(buffer.data + kLooseHeaderSize, data, size_t(length));
        buffer.length = kLooseHeaderSize + length;
        s.sendNow.Push(number);
        return true;
    }
    const int32_t index = s.Find(address);
    if (index == kNone) {
        s.GiveSend(number);
        return false;
    }
    buffer.length = kHeaderSize + length;
    buffer.data[0] = uint8_t((length + 6) & 0xFF);
    buffer.data[1] = uint8_t((length + 6) >> 8);
    std::memset(buffer.data + 2, 0, kHeaderSize - 2);
    if (length > 0) std::memcpy(buffer.data + kHeaderSize, data, size_t(length));
    if (!s.Enqueue(index, number, kind, Now())) s.GiveSend(number);
    return true;
}

int32_t cNetworkConsoleSend::ReceivePacket(SOCKET socket, sSockAddr* address, int32_t* kind, void* buffer, int32_t size,
                                           bool connectionless) {
    cLockGuard guard(state->queueLock);
    sState& s = *state;
    int32_t number = kNone;
    int32_t headerSize = kHeaderSize;
    if (connectionless) {
        for (int32_t i = 0; i < s.receivedLoose.count; ++i) {
            if (s.receivePool[s.receivedLoose.numbers[i]].socket != socket) continue;
            number = s.receivedLoose.numbers[i];
            s.receivedLoose.RemoveAt(i);
            break;
        }
        headerSize = kLooseHeaderSize;
    } else {
        for (sConnection& connection : s.connections) {
            for (int32_t queue = 0; queue < 3 && number == kNone; ++queue) {
                sList& list = connection.receive[queue];
                int32_t previous = kNone;
                for (int32_t at = list.head; at != kNone; previous = at, at = s.receivePool[at].next) {
                    const sReceiveBuffer& candidate = s.receivePool[at];
                    if (candidate.socket != socket) continue;
                    if (queue != 2 && candidate.sequence != connection.delivered[queue] + 1) continue;
                    if (queue != 2) ++connection.delivered[queue];
                    sState::Unlink(s.receivePool, list, previous, at);
                    number = at;
                    break;
                }
            }
            if (number != kNone) break;
        }
    }
    if (number == kNone) return -1;
    const sReceiveBuffer& received = s.receivePool[number];
    if (address) *address = received.from;
    if (kind) *kind = received.data[2] & 0x0F;
    const int32_t length = received.length - headerSize;
    const int32_t copied = std::min(length, std::max(size, 0));
    if (copied > 0 && buffer) std::memcpy(buffer, received.data + headerSize, size_t(copied));
    s.GiveReceive(number);
    return length;
}

float cNetworkConsoleSend::EstimateDelay(const sSockAddr& address, int32_t* level) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index == kNone) return 1.0f;
    if (level) *level = state->connections[index].level;
    return float(state->Estimate(state->connections[index], Now()));
}

int32_t cNetworkConsoleSend::GetBacklog(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index == kNone) return 100;
    const sConnection& connection = state->connections[index];
    return int32_t(connection.sequence[1] - connection.acked[1]);
}

float cNetworkConsoleSend::GetSendWeight(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index == kNone) return 1.0f;
    return state->levels[state->connections[index].level].syncSendWeight;
}

float cNetworkConsoleSend::SecondsSinceReceive(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    if (index == kNone) return 666.0f;
    const double last = state->connections[index].lastReceive;
    return last > 0.0 ? float(Now() - last) : 0.0f;
}

uint32_t cNetworkConsoleSend::LastSequence(const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t index = state->Find(address);
    return index == kNone ? 0 : state->connections[index].sequence[1];
}

int32_t cNetworkConsoleSend::FreeSendBuffers() {
    cLockGuard guard(state->queueLock);
    int32_t count = 0;
    for (int32_t number = state->sendFree; number != kNone; number = state->sendPool[number].next)
        ++count;
    return count;
}

int32_t cNetworkConsoleSend::FreeReceiveBuffers() {
    cLockGuard guard(state->queueLock);
    int32_t count = 0;
    for (int32_t number = state->receiveFree; number != kNone; number = state->receivePool[number].next)
        ++count;
    return count;
}

int32_t cNetworkConsoleSend::SendTo(SOCKET socket, const void* data, int32_t length, const sSockAddr& address) {
    cLockGuard guard(state->queueLock);
    const int32_t result = state->Sockets()->SendTo(socket, data, length, address);
    if (result < 0) platform::GetLastSocketError();
    return result;
}

int32_t cNetworkConsoleSend::ReceiveFrom(SOCKET socket, void* buffer, int32_t size, sSockAddr* address) {
    cLockGuard guard(state->queueLock);
    const int32_t result = state->Sockets()->RecvFrom(socket, buffer, size, address);
    if (result < 0) platform::GetLastSocketError();
    return result;
}

void cNetworkConsoleSend::SetDatagramHooks(DatagramHook sent, DatagramHook received) {
    cLockGuard guard(state->queueLock);
    state->sentHook = std::move(sent);
    state->receivedHook = std::move(received);
}

cNetworkConsoleSend::sReliableCounts cNetworkConsoleSend::ReliableCounts() const {
    cLockGuard guard(state->queueLock);
    return state->counts;
}

std::string cNetworkConsoleSend::DescribeCounts(const sReliableCounts& counts) {
    const int64_t sends = counts.sent + counts.resent;
    const double share = sends > 0 ? 100.0 * double(counts.resent) / double(sends) : 0.0;
    const double mean = counts.timed > 0 ? 1000.0 * counts.delaySum / double(counts.timed) : 0.0;
    char line[220];
    std::snprintf(line, sizeof line,
                  "cNetworkConsoleSend: reliable datagrams sent %lld, resent %lld (%.1f %% of the sends), "
                  "acknowledged %lld; %lld timed: %.0f ms on average, at most %.0f ms",
                  static_cast<long long>(counts.sent), static_cast<long long>(counts.resent), share,
                  static_cast<long long>(counts.acknowledged), static_cast<long long>(counts.timed), mean,
                  1000.0 * counts.longestDelay);
    return line;
}

void cNetworkConsoleSend::SendStep() {
    cLockGuard guard(state->queueLock);
    sState& s = *state;
    const double now = Now();
    for (int32_t i = 0; i < kConnectionCount; ++i) {
        sConnection& connection = s.connections[i];
        if (connection.free) continue;
        if (connection.closing) {
            if (now >= connection.closeAt) s.CloseIndex(i, now);
        } else if (int64_t(connection.sequence[1]) - int64_t(connection.acked[1]) > kBacklogLimit) {
            DebugPrintf("cNetworkConsoleSend: connection %d closes in 1 s: %lld reliable datagrams unacknowledged", i,
                        static_cast<long long>(int64_t(connection.sequence[1]) - int64_t(connection.acked[1])));
            s.SetCloseDeadline(i, now, 1.0);
        }
    }
    for (int32_t i = 0; i < s.sendNow.count; ++i) {
        const int32_t number = s.sendNow.numbers[i];
        const sSendBuffer& buffer = s.sendPool[number];
        if (buffer.to.address != 0) SendTo(buffer.socket, buffer.data, buffer.length, buffer.to);
        s.GiveSend(number);
    }
    s.sendNow.count = 0;
    for (int32_t pass = 1;; ++pass) {
        bool anySent = false;
        for (int32_t i = 0; i < kConnectionCount; ++i) {
            sConnection& connection = s.connections[i];
            if (connection.free) continue;
            double estimate = 0.1;
            if (connection.sampleCount >= 5)
                estimate = connection.sampleSum / connection.sampleCount;
            else if (connection.sampleCount > 0)
                estimate = s.levels[connection.level].meanLatency;
            estimate = std::min(estimate, kMaxResendDelay);
            const double interval = pass * 0.06 + 0.05 + estimate;
            const bool closing = connection.closing;
            const sState::sPicked picked = s.Pick(connection, now, interval);
            if (picked.number == kNone) {
                if (!connection.closing && connection.socket != INVALID_SOCKET &&
                    connection.lastSend + kKeepAliveInterval < now &&
                    !QueuePacket(connection.socket, connection.address, kKindKeepAlive, nullptr, 0, false))
                    connection.socket = INVALID_SOCKET;
                continue;
            }
            sSendBuffer& buffer = s.sendPool[picked.number];
            s.WriteAck(connection, buffer);
            if (picked.acknowledged) {
                anySent = true;
            } else {
                const int32_t result = SendTo(buffer.socket, buffer.data, buffer.length, buffer.to);
                if (s.sentHook) s.sentHook(i, buffer.data, buffer.length);
                if (!picked.unreliable) {
                    if (buffer.sends++ == 0)
                        ++s.counts.sent;
                    else
                        ++s.counts.resent;
                }
                if (result >= 0) {
                    connection.lastSend = now;
                    anySent = true;
                } else if (!connection.closing && connection.lastSend > 0.0 &&
                           now - connection.lastSend > kSilentSendClose) {
                    DebugPrintf("cNetworkConsoleSend: connection %d closes: nothing could be sent for %.0f s", i,
                                now - connection.lastSend);
                    s.SetCloseDeadline(i, now, 0.0);
                }
            }
            if (picked.unreliable || picked.acknowledged || closing) s.GiveSend(picked.number);
        }
        if (!anySent) break;
    }
}

void cNetworkConsoleSend::ReceiveStep() {
    cLockGuard guard(state->queueLock);
    sState& s = *state;
    uint8_t datagram[kMaxDatagram];
    for (;;) {
        bool anyArrived = false;
        for (int32_t i = 0; i < s.socketCount; ++i) {
            const SOCKET socket = s.sockets[i];
            sSockAddr from;
            const int32_t length = ReceiveFrom(socket, datagram, kMaxDatagram, &from);
            if (length < 0) continue;
            anyArrived = true;
            s.Received(socket, from, datagram, length, Now());
        }
        if (!anyArrived) break;
    }
}
