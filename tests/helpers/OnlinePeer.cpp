// One machine of the two-process online test, over the local online service of the folder it runs
// in (its user named by VARDECK_ONLINE_USER) and real loopback sockets on the port base of
// VARDECK_PORT_BASE. VARDECK_PEER_ROLE "host" creates an online session and hosts its game until a
// player has joined; "search" searches for sessions until it finds one, prints it and connects its
// joining transport to the session's host. Each prints its steps on stderr and ends with 0 when
// it got through, 1 after 60 s without.
#include "net/NetworkConsoleSend.h"
#include "net/NetworkPeer.h"
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"
#include "online/OnlineUser.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/socket/Sockets.h"
#include "platform/socket/posix/PosixSockets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr auto kFrame = std::chrono::milliseconds(10);
constexpr double kTimeoutSeconds = 60.0;

class cQuietOwner : public cNetworkClientOwner {
public:
    void OnMessageReceived(std::unique_ptr<MMultiMsg>& /*message*/, int32_t& result) override { result = 2; }
    void EnqueueMessage(std::unique_ptr<MMultiMsg>) override {}
    int32_t StepCounter() const override { return 0; }
};

struct sMachine {
    XenonSystemManager* online = nullptr;
    CSessionManager* sessions = nullptr;

    sMachine() {
        platform::InstallSocketBackend(std::make_unique<platform::cPosixSocketBackend>());
        if (!std::getenv("VARDECK_BROADCAST_ADDRESS")) platform::SetBroadcastAddress(0x7FFFFFFFu);
        cOnlineService::Install(MakeLocalOnlineService(std::filesystem::current_path().string()));
        online = new XenonSystemManager();
        online->SetSignedInUser(cString(cOnlineService::Get().userName.c_str()));
        sessions = new CSessionManager(nullptr);
        sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
        sessions->ResetLocalPlayers();
        std::fprintf(stderr, "online-peer: %s signed in\n", online->GetUserName().CStr());
    }
    // Frames until done answers true or the time is up.
    bool RunUntil(const std::function<void()>& step, const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kTimeoutSeconds) {
            online->Update();
            sessions->Update(0.01f);
            step();
            if (done()) return true;
            std::this_thread::sleep_for(kFrame);
        }
        return false;
    }
};

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    return narrow;
}

int Host() {
    sMachine machine;
    cNetworkConsoleSend console;
    cQuietOwner owner;
    MNetworkHostXLive host(&owner, &console);
    host.bindAddress = 0x7F000001u;
    if (!host.Start()) return 1;
    sGameDescription description;
    description.name = "Harbour";
    description.maxPlayers = 6;
    description.players = 1;
    description.minRank = 2;
    description.maxRank = 12;
    description.settings = {0, 3, 6, 1, 2, 400, 15, 15, 100, 2, 1, 1, 0, 0};
    description.localMap = 3;
    if (!machine.sessions->CreateSession(description)) return 1;
    if (!machine.RunUntil([&] { host.StepWork(); }, [&] { return machine.sessions->HasSession(); })) return 1;
    std::fprintf(stderr, "online-peer: session created\n");
    if (!machine.RunUntil([&] { host.StepWork(); }, [&] { return host.Peers().size() >= 2; })) return 1;
    std::fprintf(stderr, "online-peer: a player joined the host transport\n");
    // The joining side's last datagrams get their answers before the host goes.
    machine.RunUntil([&] { host.StepWork(); },
                     [] {
                         static int frames = 0;
                         return ++frames > 50;
                     });
    return 0;
}

int Search() {
    sMachine machine;
    SessionSearchRequest request;
    request.modeFlags = 0x40;
    // A host that starts later is found by a later search.
    const bool found = machine.RunUntil([] {},
                                        [&] {
                                            const std::vector<FoundSession>& list =
                                                machine.sessions->GetFoundSessions();
                                            if (!list.empty() && list.front().upBitsPerSecond != 0) return true;
                                            if (!machine.sessions->IsSearching() && list.empty())
                                                machine.sessions->StartSearch(request);
                                            return false;
                                        });
    if (!found) return 1;
    const FoundSession session = machine.sessions->GetFoundSessions().front();
    std::string settings;
    for (int32_t value : session.settings)
        settings += " " + std::to_string(value);
    std::fprintf(stderr, "online-peer: found %s players %d/%d ranks %d-%d map %d settings%s ping %d ms rate %d\n",
                 Narrow(session.hostName).c_str(), session.players, session.maxPlayers, session.minRank,
                 session.maxRank, session.mapIndex, settings.c_str(), session.pingMs, session.upBitsPerSecond);
    cNetworkConsoleSend console;
    cQuietOwner owner;
    MNetworkClientXLive client(&owner, &console);
    client.bindAddress = 0x7F000002u;
    if (!client.Start() || !session.connectInfo || !client.ConnectToServerInner(*session.connectInfo)) return 1;
    if (!machine.RunUntil([&] { client.StepWork(); }, [&] { return client.state == MNetworkClient::kStateConnected; }))
        return 1;
    std::fprintf(stderr, "online-peer: connected to the host\n");
    client.DisconnectFromServerInner();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}

} // namespace

int main() {
    const char* role = std::getenv("VARDECK_PEER_ROLE");
    int result = 2;
    if (role && std::strcmp(role, "host") == 0) result = Host();
    if (role && std::strcmp(role, "search") == 0) result = Search();
    std::fflush(stderr);
    // The transports' threads and sockets end with the process.
    std::_Exit(result);
}
