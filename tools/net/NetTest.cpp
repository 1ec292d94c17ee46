// nettest pair <loss %> | host <port> | join <port>: runs the multiplayer transport over loopback
// sockets and prints what it saw.
//
// pair: a host and two clients in this process. The first client finds the host by discovery and
// is admitted; the second is refused because the game is full; the host then sends 1,000 messages
// on the reliable channel while the given share of every datagram is lost, and some are
// duplicated or held back. host and join do the same across two processes (without loss): the
// joining process finds the host on the play port given, both send 1,000 messages to the other
// and each checks what arrived.
//
// The host binds 127.0.0.1, the clients 127.0.0.2 and 127.0.0.3: the transport keys its
// connections by IPv4 address alone. Play runs on the port base (the play port) and discovery
// three above it, broadcast on the loopback network. The exit status is 0 when every line was
// printed and 1 otherwise.
#include "net/NetworkConsoleSend.h"
#include "net/messages/SessionMsgs.h"
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "platform/socket/Sockets.h"
#include "platform/socket/posix/PosixSockets.h"
#include "platform/socket/scripted/ScriptedSockets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kMessages = 1000;
// Messages packed per frame on the reliable channel: a packet per frame keeps the unacknowledged
// datagrams far below the transport's close limit.
constexpr int32_t kMessagesPerFrame = 10;
constexpr auto kFrame = std::chrono::milliseconds(10);
constexpr double kTimeoutSeconds = 60.0;
constexpr int32_t kFramesPerEnumeration = 100;
constexpr uint32_t kHostAddress = 0x7F000001;
constexpr uint32_t kClientAddress = 0x7F000002;
constexpr uint32_t kSecondClientAddress = 0x7F000003;
constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFF;

// Counts the messages numbered 0, 1, 2 ... that arrive in that order.
class cCountingOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& message, int32_t& result) override {
        result = 2;
        if (message->type != MT_TIME) return;
        const auto& time = static_cast<const MTimeMsg&>(*message);
        if (time.times[0] == static_cast<float>(inOrder)) {
            ++inOrder;
        } else {
            outOfOrder = true;
        }
    }
    void EnqueueMessage(std::unique_ptr<MMultiMsg>) override {}
    int32_t StepCounter() const override { return 0; }

    int32_t inOrder = 0;
    bool outOfOrder = false;
};

struct sConsole {
    sConsole() {
        cNetworkConsoleSend::sOptions options;
        options.registerSingleton = false;
        console = std::make_unique<cNetworkConsoleSend>(options);
    }
    ~sConsole() { console->Stop(); }
    std::unique_ptr<cNetworkConsoleSend> console;
};

// Runs frames until done answers true or the time is up; every frame steps the transports.
bool RunUntil(const std::vector<MNetworkClient*>& transports, const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kTimeoutSeconds) {
        for (MNetworkClient* transport : transports) {
            transport->StepWork();
            if (!transport->IsHost()) static_cast<MNetworkJoinClient*>(transport)->MergeFoundGames();
        }
        if (done()) return true;
        std::this_thread::sleep_for(kFrame);
    }
    return false;
}

// Packs the next messages of the 1,000 into the peer's reliable channel and sends the packet.
void SendSome(MNetworkClient& transport, MNetworkPeer& peer, int32_t& sent) {
    for (int32_t i = 0; i < kMessagesPerFrame && sent < kMessages; ++i, ++sent) {
        MTimeMsg message;
        message.channel = 1;
        message.times[0] = static_cast<float>(sent);
        transport.SendLocked(peer, message);
    }
    transport.FlushPeer(peer);
}

int Fail(const char* what) {
    std::fprintf(stderr, "nettest: %s\n", what);
    return 1;
}

// The loopback network, its ports from the base, and the sockets (through loss when asked).
platform::cScriptedSocketBackend* SetUpNetwork(uint16_t base, double loss) {
    platform::SetPortBase(base);
    if (!std::getenv("VARDECK_BROADCAST_ADDRESS")) platform::SetBroadcastAddress(kLoopbackBroadcast);
    auto scripted =
        std::make_unique<platform::cScriptedSocketBackend>(std::make_unique<platform::cPosixSocketBackend>());
    if (loss > 0.0) scripted->SetRandomFate(loss, 0.05, 0.05, 1234);
    scripted->SetHoldSends(3);
    platform::cScriptedSocketBackend* raw = scripted.get();
    platform::InstallSocketBackend(std::move(scripted));
    auto* manager = new CSessionManager(nullptr);
    manager->mode = CSessionManager::kModeLocal;
    return raw;
}

std::unique_ptr<MNetworkHostXLive> MakeHost(cCountingOwner& owner, cNetworkConsoleSend& console, size_t players) {
    auto host = std::make_unique<MNetworkHostXLive>(&owner, &console);
    host->bindAddress = kHostAddress;
    MNetworkHostXLive* raw = host.get();
    host->admission = [raw, players](const uint8_t*, int32_t) {
        return raw->Peers().size() < players ? kAdmitOk : kAdmitFull;
    };
    return host;
}

std::unique_ptr<MNetworkClientXLive> MakeClient(cCountingOwner& owner, cNetworkConsoleSend& console, uint32_t address) {
    auto client = std::make_unique<MNetworkClientXLive>(&owner, &console);
    client->bindAddress = address;
    return client;
}

// Finds the host and connects; answers the client's state afterwards (7 connected, 5 refused).
bool DiscoverAndConnect(MNetworkClientXLive& client, std::vector<MNetworkClient*> transports, bool print) {
    transports.push_back(&client);
    if (!client.Start()) return false;
    // A client probes ten times per enumeration; a host that starts later is found by the next.
    int32_t frames = 0;
    if (!RunUntil(transports, [&] {
            if (frames++ % kFramesPerEnumeration == 0) client.StartEnumeration();
            return !client.FoundGames().empty();
        }))
        return false;
    if (print) std::printf("nettest: discovered %d game\n", static_cast<int>(client.FoundGames().size()));
    if (!client.ConnectToFoundGame(0)) return false;
    return RunUntil(transports, [&] {
        return client.state == MNetworkClient::kStateConnected || client.state == MNetworkClient::kStateRefused;
    });
}

int RunPair(int lossPercent) {
    SetUpNetwork(static_cast<uint16_t>(20000 + getpid() % 20000), lossPercent / 100.0);
    sConsole hostConsole, clientConsole, secondConsole;
    cCountingOwner hostOwner, clientOwner, secondOwner;
    auto host = MakeHost(hostOwner, *hostConsole.console, 2);
    if (!host->Start()) return Fail("the host did not start");
    auto client = MakeClient(clientOwner, *clientConsole.console, kClientAddress);
    if (!DiscoverAndConnect(*client, {host.get()}, true) || client->state != MNetworkClient::kStateConnected)
        return Fail("the first client was not admitted");
    std::printf("nettest: connected\n");
    std::fflush(stdout);

    auto second = MakeClient(secondOwner, *secondConsole.console, kSecondClientAddress);
    if (!DiscoverAndConnect(*second, {host.get(), client.get()}, false) ||
        second->state != MNetworkClient::kStateRefused)
        return Fail("the second client was not refused");
    std::printf("nettest: refused kind %d\n", second->refusalKind);
    std::fflush(stdout);

    MNetworkPeer* peer = host->Peers().size() == 2 ? host->Peers()[1].get() : nullptr;
    if (!peer) return Fail("the host has no peer for the client");
    int32_t sent = 0;
    const bool arrived = RunUntil({host.get(), client.get(), second.get()}, [&] {
        SendSome(*host, *peer, sent);
        return clientOwner.inOrder == kMessages || clientOwner.outOfOrder;
    });
    if (!arrived || clientOwner.outOfOrder) return Fail("channel 1 did not arrive complete and in order");
    std::printf("nettest: channel 1 %d/%d in order, loss %d%%\n", clientOwner.inOrder, kMessages, lossPercent);
    return 0;
}

// Both sides send 1,000 messages and wait until theirs are acknowledged and the other's arrived.
bool Exchange(MNetworkClient& transport, MNetworkPeer& peer, cCountingOwner& owner) {
    int32_t sent = 0;
    const bool done = RunUntil({&transport}, [&] {
        SendSome(transport, peer, sent);
        return sent == kMessages && transport.GetBacklog(&peer) == 0 &&
               (owner.inOrder == kMessages || owner.outOfOrder);
    });
    return done && !owner.outOfOrder;
}

int RunHost(uint16_t port) {
    SetUpNetwork(port, 0.0);
    sConsole console;
    cCountingOwner owner;
    auto host = MakeHost(owner, *console.console, 2);
    if (!host->Start()) return Fail("the host did not start");
    if (!RunUntil({host.get()}, [&] { return host->Peers().size() == 2; })) return Fail("nobody joined");
    std::printf("nettest: connected\n");
    std::fflush(stdout);
    if (!Exchange(*host, *host->Peers()[1], owner)) return Fail("channel 1 did not arrive complete and in order");
    std::printf("nettest: channel 1 %d/%d in order, loss 0%%\n", owner.inOrder, kMessages);
    // The client leaves first; its farewell ends the wait.
    RunUntil({host.get()}, [&] { return host->clients.empty(); });
    return 0;
}

int RunJoin(uint16_t port) {
    SetUpNetwork(port, 0.0);
    sConsole console;
    cCountingOwner owner;
    auto client = MakeClient(owner, *console.console, kClientAddress);
    if (!DiscoverAndConnect(*client, {}, true) || client->state != MNetworkClient::kStateConnected)
        return Fail("the client was not admitted");
    std::printf("nettest: connected\n");
    std::fflush(stdout);
    if (!Exchange(*client, *client->serverPeer, owner)) return Fail("channel 1 did not arrive complete and in order");
    std::printf("nettest: channel 1 %d/%d in order, loss 0%%\n", owner.inOrder, kMessages);
    client->DisconnectFromServerInner();
    // Time for the farewell to leave.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: nettest pair <loss %%> | host <port> | join <port>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const int value = std::atoi(argv[2]);
    int result = 2;
    if (std::strcmp(argv[1], "pair") == 0 && value >= 0 && value < 100) {
        result = RunPair(value);
    } else if (std::strcmp(argv[1], "host") == 0 && value > 0 && value < 65530) {
        result = RunHost(static_cast<uint16_t>(value));
    } else if (std::strcmp(argv[1], "join") == 0 && value > 0 && value < 65530) {
        result = RunJoin(static_cast<uint16_t>(value));
    } else {
        return Usage();
    }
    std::fflush(stdout);
    // The transports' threads and sockets end with the process.
    std::_Exit(result);
}
