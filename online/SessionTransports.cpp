#include "online/SessionTransports.h"

#include "net/NetworkConsoleSend.h"
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"

#include <cstring>
#include <vector>

namespace {

template <class T> std::vector<uint8_t> Bytes(const T& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

} // namespace

std::unique_ptr<MNetworkHostClient> CreateHostTransport(MMultiPlayer& session, cNetworkConsoleSend* console,
                                                        uint32_t bindAddress) {
    // Without a datagram transport (a game made without the application) there is nothing to
    // host on.
    if (!console && !cNetworkConsoleSend::Instance()) return nullptr;
    auto host = std::make_unique<MNetworkHostXLive>(&session, console);
    if (bindAddress != 0) host->bindAddress = bindAddress;
    host->joinInfo = Bytes(session.GetJoinInfo());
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
    client->joinInfo = Bytes(session.GetJoinInfo());
    return client;
}

void InstallSessionTransports() {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& session) { return CreateHostTransport(session); };
    factories.client = [](MMultiPlayer& session) { return CreateClientTransport(session); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
}
