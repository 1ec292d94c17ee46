#include "support/FaultRelay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <queue>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A copy waiting for its time to leave.
struct sHeldCopy {
    Clock::time_point due;
    Clock::time_point arrived;
    uint64_t order = 0; // keeps copies of one due time in arrival order
    sockaddr_in to{};
    std::vector<uint8_t> bytes;
};

struct sLeavesLater {
    bool operator()(const sHeldCopy& a, const sHeldCopy& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

} // namespace

cFaultRelay::cFaultRelay(uint16_t listenPort, uint16_t targetPort, const sFaultMix& mix, uint32_t seed,
                         bool hearBroadcast)
    : targetPort(targetPort), mix(mix), seed(seed) {
    socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return;
    // A search's port is shared by every program on the machine that searches (each binds it with
    // the address reused): the relay in front of one shares it too.
    const int reuse = 1;
    if (hearBroadcast) setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    // Room for a burst while the relay holds a second of traffic.
    const int buffer = 4 << 20;
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    sockaddr_in address = LoopbackAddress(listenPort);
    socklen_t length = sizeof(address);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socket);
        socket = -1;
        return;
    }
    port = ntohs(address.sin_port);
    if (hearBroadcast) {
        broadcastSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in broadcast = LoopbackAddress(port);
        broadcast.sin_addr.s_addr = htonl(0x7FFFFFFF);
        if (broadcastSocket >= 0) setsockopt(broadcastSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        if (broadcastSocket >= 0 &&
            bind(broadcastSocket, reinterpret_cast<const sockaddr*>(&broadcast), sizeof(broadcast)) != 0) {
            ::close(broadcastSocket);
            broadcastSocket = -1;
        }
        if (broadcastSocket < 0) {
            ::close(socket);
            socket = -1;
            return;
        }
    }
    worker = std::thread([this] { Run(); });
}

cFaultRelay::~cFaultRelay() {
    stopping = true;
    if (worker.joinable()) worker.join();
    if (socket >= 0) ::close(socket);
    if (broadcastSocket >= 0) ::close(broadcastSocket);
}

sFaultRelayCounts cFaultRelay::Counts() const {
    std::lock_guard<std::mutex> lock(countsLock);
    return counts;
}

void cFaultRelay::Run() {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::uniform_int_distribution<int64_t> delay(
        std::chrono::duration_cast<std::chrono::microseconds>(mix.delayMin).count(),
        std::chrono::duration_cast<std::chrono::microseconds>(std::max(mix.delayMin, mix.delayMax)).count());
    std::priority_queue<sHeldCopy, std::vector<sHeldCopy>, sLeavesLater> held;
    const sockaddr_in target = LoopbackAddress(targetPort);
    sockaddr_in program{};
    bool programKnown = false;
    uint64_t order = 0;
    std::vector<uint8_t> datagram(65536);

    while (!stopping) {
        // Wake for the next copy due, and at least every 20 ms to see a stop.
        int wait = 20;
        if (!held.empty()) {
            const auto until = std::chrono::ceil<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
            wait = static_cast<int>(std::clamp<int64_t>(until, 0, wait));
        }
        std::array<pollfd, 2> waiting{pollfd{socket, POLLIN, 0}, pollfd{broadcastSocket, POLLIN, 0}};
        poll(waiting.data(), broadcastSocket >= 0 ? 2 : 1, wait);

        for (int reading = 0; reading < 2;) {
            const int source = reading == 0 ? socket : broadcastSocket;
            sockaddr_in from{};
            socklen_t fromLength = sizeof(from);
            const ssize_t length = source < 0 ? -1
                                                   : recvfrom(source, datagram.data(), datagram.size(), 0,
                                                              reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (length < 0) {
                ++reading;
                continue;
            }
            const Clock::time_point now = Clock::now();
            const bool fromTarget = from.sin_addr.s_addr == target.sin_addr.s_addr && from.sin_port == target.sin_port;
            std::lock_guard<std::mutex> lock(countsLock);
            ++counts.received;
            if (!fromTarget) {
                program = from;
                programKnown = true;
            } else if (!programKnown) {
                ++counts.unroutable;
                continue;
            }
            // The fate is drawn for every datagram alike, so one seed gives one sequence of fates.
            const bool dropped = share(random) < mix.drop;
            const bool twice = share(random) < mix.duplicate;
            if (dropped) {
                ++counts.dropped;
                continue;
            }
            if (twice) ++counts.duplicated;
            for (int n = 0; n < (twice ? 2 : 1); ++n) {
                sHeldCopy copy;
                copy.arrived = now;
                copy.due = now + std::chrono::microseconds(delay(random));
                copy.order = order++;
                copy.to = fromTarget ? program : target;
                copy.bytes.assign(datagram.begin(), datagram.begin() + length);
                held.push(std::move(copy));
            }
        }

        while (!held.empty() && held.top().due <= Clock::now()) {
            const sHeldCopy& copy = held.top();
            sendto(socket, copy.bytes.data(), copy.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&copy.to),
                   sizeof(copy.to));
            const auto hold = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - copy.arrived);
            {
                std::lock_guard<std::mutex> lock(countsLock);
                ++counts.sent;
                counts.longestHold = std::max(counts.longestHold, hold);
            }
            held.pop();
        }
    }
}
