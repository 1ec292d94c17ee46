#include "online/SessionTransports.h"

#include "net/NetworkConsoleSend.h"
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"
#include "online/SessionManager.h"

#include <cstddef>

#include <cstring>
#include <vector>

namespace {

template <class T> std::vector<uint8_t> Bytes(const T& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// The local player's record as a transport starts with it: in a LIVE game the session manager's
// LIVE flag takes byte 89 (the receivers keep it as the player's voice state).
std::vector<uint8_t> StartingJoinInfo(const MMultiPlayer& session) {
    MJoinInfo join = session.GetJoinInfo();
    const CSessionManager* manager = CSessionManager::Instance();
    if (manager && manager->IsLiveMode()) join.signedIn = manager->GetLiveFlag() ? 1 : 0;
    return Bytes(join);
}

} // namespace

std::unique_ptr<MNetworkHostClient> CreateHostTransport(MMultiPlayer& session, cNetworkConsoleSend* console,
                                                        uint32_t bindAddress) {
    // Without a datagram transport (a game made without the application) there is nothing to
    // host on.
    if (!console && !cNetworkConsoleSend::Instance()) return nullptr;
    auto host = std::make_unique<MNetworkHostXLive>(&session, console);
    if (bindAddress != 0) host->bindAddress = bindAddress;
    host->joinInfo = StartingJoinInfo(session);
    host->sessionInfo = Bytes(session.GetSessionInfo());
    host->sessionInfoSource = [&session] { return Bytes(session.GetSessionInfo()); };
    host->admission = [&session](const uint8_t* joinInfo, int32_t length) {
        return session.CanAcceptPlayer(joinInfo, length);
    };
    host->cancelAdmission = [&session] { session.CancelPendingJoin(); };
    return host;
}

std::unique_ptr<MNetworkJoinClient> CreateClientTransport(MMultiPlayer& session, cNetworkConsoleSend* console,
                                                          uint32_t bindAddress) {
    if (!console && !cNetworkConsoleSend::Instance()) return nullptr;
    auto client = std::make_unique<MNetworkClientXLive>(&session, console);
    if (bindAddress != 0) client->bindAddress = bindAddress;
    client->joinInfo = StartingJoinInfo(session);
    return client;
}

void InstallSessionTransports() {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& session) { return CreateHostTransport(session); };
    factories.client = [](MMultiPlayer& session) { return CreateClientTransport(session); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
}
