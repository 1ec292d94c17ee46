// Reads the input as the two records that reach a session from other machines: a joining
// player's join information (the host's admission reads it) and a found game's session
// information (a client takes it over before joining). Both are read at any length; the texts a
// record carries are cut to their fields.
#include "net/MultiPlayer.h"
#include "net/SessionOwner.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class cRecordGame : public cSessionOwner {
public:
    bool IsSceneViewOpen() const override { return false; }
    void OnSessionModeChanged(int32_t) override {}
    PlayerRecord* LocalPlayerRecord() const override { return nullptr; }
    bool HasGame() const override { return true; }
};

// A joining transport that has found one game: the host of the input's session information.
class cFoundOne : public MNetworkJoinClient {
public:
    explicit cFoundOne(cNetworkClientOwner* owner) : MNetworkJoinClient(owner) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const int32_t length = static_cast<int32_t>(size);
    cRecordGame game;
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    factories.client = [](MMultiPlayer& s) { return std::make_unique<cFoundOne>(&s); };
    MMultiPlayer::SetTransportFactories(factories);
    {
        MMultiPlayer host;
        host.SetOwner(&game);
        host.SetMode(MMultiPlayer::kModeHost);
        const int32_t answer = host.CanAcceptPlayer(data, length);
        if (answer != 0 && answer != 1 && answer != 2 && answer != 3 && answer != 5) __builtin_trap();
        MJoinInfo info;
        if (info.ReadFrom(data, length) && (info.name[31] != 0 || info.code[4] != 0)) __builtin_trap();

        MMultiPlayer client;
        client.SetOwner(&game);
        client.SetMode(MMultiPlayer::kModeClient);
        auto found = std::make_unique<MFoundGame>();
        found->SetSessionInfo(data, length);
        client.ClientTransport()->AddFoundGame(std::move(found));
        client.ClientTransport()->MergeFoundGames();
        client.JoinFoundSession(0);
        if (std::memchr(client.info.name, 0, sizeof client.info.name) == nullptr) __builtin_trap();
    }
    MMultiPlayer::SetTransportFactories({});
    return 0;
}
