// The fault relay that the two-program network tests put between a host and a client: what it
// drops, sends twice and holds back, counted at the far end by numbered datagrams that carry the
// time they were sent.
#include "support/FaultRelay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A loopback UDP socket on a free port.
class cLoopbackSocket {
public:
    cLoopbackSocket() {
        handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int buffer = 4 << 20;
        setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~cLoopbackSocket() { ::close(handle); }
    cLoopbackSocket(const cLoopbackSocket&) = delete;
    cLoopbackSocket& operator=(const cLoopbackSocket&) = delete;

    uint16_t Port() const { return port; }

    void SendTo(uint16_t to, const void* bytes, size_t size) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(to);
        sendto(handle, bytes, size, 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }

    // A datagram within waitMs, or an empty one; from is its sender's port.
    std::vector<uint8_t> Receive(int waitMs, uint16_t* from = nullptr) const {
        pollfd waiting{handle, POLLIN, 0};
        if (poll(&waiting, 1, waitMs) <= 0) return {};
        std::vector<uint8_t> bytes(2048);
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        const ssize_t got =
            recvfrom(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), &length);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        if (from) *from = ntohs(address.sin_port);
        return bytes;
    }

private:
    int handle = -1;
    uint16_t port = 0;
};

// A numbered datagram with the time it left.
struct sStamp {
    uint32_t number = 0;
    int64_t sentNs = 0;
};

std::vector<uint8_t> Stamped(uint32_t number) {
    sStamp stamp{number, Clock::now().time_since_epoch().count()};
    std::vector<uint8_t> bytes(sizeof(stamp));
    std::memcpy(bytes.data(), &stamp, sizeof(stamp));
    return bytes;
}

sStamp StampOf(const std::vector<uint8_t>& bytes) {
    sStamp stamp;
    if (bytes.size() == sizeof(stamp)) std::memcpy(&stamp, bytes.data(), sizeof(stamp));
    return stamp;
}

// One arrival at the far end.
struct sArrival {
    uint32_t number = 0;
    std::chrono::milliseconds took{0};
};

// Sends count numbered datagrams from a program's socket through the relay to the target's,
// paced at about perMs a millisecond, and gathers what arrives until the relay has sent every copy
// it made and those have come in (or ten seconds have passed since the last was sent).
std::vector<sArrival> PassThrough(const cFaultRelay& relay, const cLoopbackSocket& program,
                                  const cLoopbackSocket& target, uint32_t count, uint32_t perMs) {
    std::vector<sArrival> arrivals;
    std::thread sender([&] {
        for (uint32_t n = 0; n < count; ++n) {
            const std::vector<uint8_t> bytes = Stamped(n);
            program.SendTo(relay.Port(), bytes.data(), bytes.size());
            if (perMs && (n + 1) % perMs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto give = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        const std::vector<uint8_t> bytes = target.Receive(50);
        if (!bytes.empty()) {
            const sStamp stamp = StampOf(bytes);
            const auto took = Clock::now().time_since_epoch() - Clock::duration(stamp.sentNs);
            arrivals.push_back({stamp.number, std::chrono::duration_cast<std::chrono::milliseconds>(took)});
            continue;
        }
        const sFaultRelayCounts counts = relay.Counts();
        const int64_t copies = counts.received - counts.dropped - counts.unroutable + counts.duplicated;
        if (counts.received == count && counts.sent == copies && copies == static_cast<int64_t>(arrivals.size()))
            break;
        if (Clock::now() > give) break;
    }
    sender.join();
    return arrivals;
}

// The fault mix of the two-program test: a quarter dropped, a tenth of the rest twice, each copy
// held 0 to 1000 ms. Over 10,000 datagrams the drops are binomial (2500, sd 43) and the second
// copies too (750 of the 7500 kept, sd 26): the bounds are about four deviations wide, and the
// seed makes the run repeatable.
TEST(FaultRelayTest, TheFaultMixDropsAQuarterDoublesATenthAndHoldsEachCopyUpToASecond) {
    cLoopbackSocket program;
    cLoopbackSocket target;
    const sFaultMix mix{0.25, 0.10, std::chrono::milliseconds(0), std::chrono::milliseconds(1000)};
    cFaultRelay relay(0, target.Port(), mix, 168);
    ASSERT_TRUE(relay.IsOpen());
    constexpr uint32_t kCount = 10000;
    const std::vector<sArrival> arrivals = PassThrough(relay, program, target, kCount, 10);
    const sFaultRelayCounts counts = relay.Counts();

    EXPECT_EQ(counts.received, kCount);
    EXPECT_GE(counts.dropped, 2330);
    EXPECT_LE(counts.dropped, 2670);
    EXPECT_GE(counts.duplicated, 650);
    EXPECT_LE(counts.duplicated, 850);

    // Every datagram not dropped arrived, a doubled one twice, none more often.
    std::map<uint32_t, int> times;
    for (const sArrival& arrival : arrivals)
        ++times[arrival.number];
    EXPECT_EQ(static_cast<int64_t>(times.size()), kCount - counts.dropped);
    EXPECT_EQ(static_cast<int64_t>(arrivals.size()), kCount - counts.dropped + counts.duplicated);
    int twice = 0;
    for (const auto& [number, seen] : times) {
        EXPECT_LE(seen, 2) << number;
        EXPECT_LT(number, kCount);
        twice += seen == 2;
    }
    EXPECT_EQ(twice, counts.duplicated);

    // Held up to a second: the relay's own hold, and the trip end to end with room for a busy
    // machine's scheduling. The holds spread over the second (a quarter expected in each end's
    // quarter), and later ones overtake earlier ones.
    EXPECT_LE(counts.longestHold.count(), 1000 + 50);
    int early = 0;
    int late = 0;
    int overtaken = 0;
    uint32_t highest = 0;
    for (const sArrival& arrival : arrivals) {
        EXPECT_LE(arrival.took.count(), 1000 + 250) << arrival.number;
        early += arrival.took.count() < 250;
        late += arrival.took.count() > 750;
        if (arrival.number < highest) ++overtaken;
        highest = std::max(highest, arrival.number);
    }
    EXPECT_GT(early, static_cast<int>(arrivals.size()) / 6);
    EXPECT_GT(late, static_cast<int>(arrivals.size()) / 6);
    EXPECT_GT(overtaken, static_cast<int>(arrivals.size()) / 4);
}

// At no fault the relay is a plain forwarder both ways: the target's answers go back to the
// program that last wrote, in order; what the target sends before any program wrote has no one
// to go to.
TEST(FaultRelayTest, WithoutFaultsEveryDatagramPassesOnceInOrderBothWays) {
    cLoopbackSocket program;
    cLoopbackSocket target;
    cFaultRelay relay(0, target.Port(), sFaultMix{}, 1);
    ASSERT_TRUE(relay.IsOpen());
    const std::vector<uint8_t> early = Stamped(999);
    target.SendTo(relay.Port(), early.data(), early.size());
    for (int wait = 0; wait < 200 && relay.Counts().unroutable == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(relay.Counts().unroutable, 1);

    constexpr uint32_t kCount = 500;
    std::thread echo([&] {
        for (uint32_t n = 0; n < kCount; ++n) {
            const std::vector<uint8_t> bytes = target.Receive(5000);
            if (bytes.empty()) return;
            target.SendTo(relay.Port(), bytes.data(), bytes.size());
        }
    });
    std::vector<uint32_t> back;
    for (uint32_t n = 0; n < kCount; ++n) {
        const std::vector<uint8_t> bytes = Stamped(n);
        program.SendTo(relay.Port(), bytes.data(), bytes.size());
        uint16_t from = 0;
        const std::vector<uint8_t> answer = program.Receive(5000, &from);
        ASSERT_FALSE(answer.empty()) << "no answer to " << n;
        EXPECT_EQ(from, relay.Port());
        back.push_back(StampOf(answer).number);
    }
    echo.join();
    std::vector<uint32_t> expected(kCount);
    for (uint32_t n = 0; n < kCount; ++n)
        expected[n] = n;
    EXPECT_EQ(back, expected);
    // The relay counts a datagram after handing it on, so the last answer can arrive before its count.
    for (int wait = 0; wait < 200 && relay.Counts().sent < 2 * kCount; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const sFaultRelayCounts counts = relay.Counts();
    EXPECT_EQ(counts.received, 2 * kCount + 1);
    EXPECT_EQ(counts.sent, 2 * kCount);
    EXPECT_EQ(counts.dropped + counts.duplicated, 0);
}

// A relay in front of a search port hears the loopback broadcast on its port, beside a program
// that binds the same port as searching programs do (the address reused, on any address).
TEST(FaultRelayTest, ARelayThatHearsBroadcastsPassesABroadcastProbeOnBesideAProgramOnItsPort) {
    cLoopbackSocket target;
    cFaultRelay relay(0, target.Port(), sFaultMix{}, 1, true);
    ASSERT_TRUE(relay.IsOpen());
    const int searcher = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(searcher, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    setsockopt(searcher, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(relay.Port());
    EXPECT_EQ(bind(searcher, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    address.sin_addr.s_addr = htonl(0x7FFFFFFF);
    const std::vector<uint8_t> probe = Stamped(5);
    EXPECT_EQ(sendto(searcher, probe.data(), probe.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                     sizeof(address)),
              static_cast<ssize_t>(probe.size()));
    EXPECT_EQ(StampOf(target.Receive(5000)).number, 5u);
    ::close(searcher);
}

// One seed gives one sequence of fates, so a failing network run can be run again as it was; a
// second seed another.
TEST(FaultRelayTest, TheSeedDecidesWhichDatagramsAreDroppedAndDoubled) {
    const auto fates = [](uint32_t seed) {
        cLoopbackSocket program;
        cLoopbackSocket target;
        cFaultRelay relay(0, target.Port(), sFaultMix{0.25, 0.10}, seed);
        std::map<uint32_t, int> times;
        for (const sArrival& arrival : PassThrough(relay, program, target, 2000, 10))
            ++times[arrival.number];
        return times;
    };
    const std::map<uint32_t, int> first = fates(7);
    EXPECT_EQ(fates(7), first);
    EXPECT_NE(fates(8), first);
    EXPECT_GT(first.size(), 1000u);
}

} // namespace
