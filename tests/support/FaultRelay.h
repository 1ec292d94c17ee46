#pragma once
// A UDP forwarder on the loopback address that plays a bad network between two programs: it
// listens on a port of its own, passes what a program sends there on to the target port, and what
// the target sends back to the last program that wrote to it from elsewhere. On the way each
// datagram may be dropped, sent twice, and held back by a random delay of its own (each copy
// drawn anew, so copies leave out of order and with jitter). The fates come from a seeded random
// source, so a run's faults can be replayed.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

// What the relay does to the datagrams it passes.
struct sFaultMix {
    double drop = 0.0;      // share of datagrams dropped
    double duplicate = 0.0; // share of the datagrams not dropped that are sent twice
    std::chrono::milliseconds delayMin{0};
    std::chrono::milliseconds delayMax{0}; // each copy waits a uniform time in [delayMin, delayMax]
};

// What the relay did so far.
struct sFaultRelayCounts {
    int64_t received = 0;   // datagrams read, either way
    int64_t dropped = 0;    // dropped by the mix
    int64_t duplicated = 0; // sent twice
    int64_t sent = 0;       // copies written
    int64_t unroutable = 0; // from the target before any program wrote to the relay
    std::chrono::milliseconds longestHold{0};
};

class cFaultRelay {
public:
    // Listens on 127.0.0.1:listenPort (0: a free port, see Port()) and passes on to 127.0.0.1:targetPort.
    // With hearBroadcast it also hears the loopback broadcast (127.255.255.255) on its port: a
    // session search probes by broadcast and is answered on the broadcast address. The port is then
    // shared with the searching program (both bind it with the address reused): the search hears
    // the answer itself, and what the relay passes back to it may come round to the relay again.
    cFaultRelay(uint16_t listenPort, uint16_t targetPort, const sFaultMix& mix, uint32_t seed,
                bool hearBroadcast = false);
    ~cFaultRelay();
    cFaultRelay(const cFaultRelay&) = delete;
    cFaultRelay& operator=(const cFaultRelay&) = delete;

    // False when the port could not be opened.
    bool IsOpen() const { return socket >= 0; }
    uint16_t Port() const { return port; }
    sFaultRelayCounts Counts() const;

private:
    void Run();

    const uint16_t targetPort;
    const sFaultMix mix;
    const uint32_t seed;
    int socket = -1;
    int broadcastSocket = -1;
    uint16_t port = 0;
    mutable std::mutex countsLock;
    sFaultRelayCounts counts;
    std::atomic<bool> stopping{false};
    std::thread worker;
};
