#pragma once
// The online session that a host creates for a multiplayer game: it publishes the game's
// description as the properties matchmaking searches by, answers quality-of-service probes, admits
// the local user and remote players into public or private slots, starts and ends the service
// session around play, registers ranked games for arbitration and is deleted afterwards.
//
// States: 0 none, 1 creating, 4 created (QoS listening, local user joined), 2 started, 3 deleting.
// A start asked for while creating is carried out when creation completes. Everything is polled by
// Update once per frame; the service's calls that run on never block.
#include "online/OnlineService.h"
#include "online/SearchResults.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game's description that the session is made from (the multiplayer session's record).
struct sGameDescription {
    std::string name;
    int32_t maxPlayers = 0;
    int32_t players = 0;
    int32_t privateSlots = 0;
    int32_t privatePlayers = 0;
    int32_t maxRank = 20;
    int32_t minRank = 1;
    std::array<int32_t, kLobbySettingCount> settings{};
    uint64_t requiredContent = 0;
    int32_t dropRateA = 0;
    int32_t dropRateB = 0;
    uint64_t extraValue = 0;
    // The map number of the local player's record, when there is one.
    std::optional<int32_t> localMap;
};

class CSession {
public:
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateCreating = 1;
    static constexpr int32_t kStateStarted = 2;
    static constexpr int32_t kStateDeleting = 3;
    static constexpr int32_t kStateCreated = 4;
    // Creation flags of a ranked and of any other game.
    static constexpr uint32_t kFlagsRanked = 0x43F;
    static constexpr uint32_t kFlagsUnranked = 0x42F;

    CSession() = default;
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    void SetupFromDescription(const sGameDescription& description);
    // Publishes, for the active user, each property whose value differs from the last published
    // one (every one with force) and remembers the values.
    void SetProperties(const std::array<int32_t, kLobbySettingCount>& newSettings, int32_t newMaxRank,
                       int32_t newMinRank, uint64_t newRequiredContent, int32_t newDropRateA, int32_t newDropRateB,
                       bool force);
    // Starts the creation for the description set up before: 0 when it runs on, else the failure.
    // storedDropRates: the counters the online system manager last read from storage.
    int32_t Create(const sGameDescription& description, bool ranked, uint32_t storedDropRateA,
                   uint32_t storedDropRateB);
    int32_t Update();
    int32_t Start();
    void StartService();
    void EndService();
    int32_t Delete();
    void JoinLocalUser();
    void LeaveLocalUser();
    int32_t JoinRemotePlayer(uint64_t id, bool invited);
    int32_t LeaveRemotePlayer(uint64_t id);
    int32_t RegisterArbitration();
    int32_t QosListen(const std::vector<uint8_t>& data, uint32_t bitsPerSecond);
    int32_t StopQosListener();
    // The reset after a failed completion: state 0, no start asked for, no QoS listener.
    void TerminateXNet();
    // Publishes the map number when the local player's record has one.
    void PublishMap(const std::optional<int32_t>& map);

    // The game's title data that QoS probes are answered with.
    static std::vector<uint8_t> TitleData();

    std::u16string hostName;
    int32_t publicSlots = 0;
    int32_t privateSlots = 0;
    int32_t minRank = 0;
    int32_t maxRank = 0;
    int32_t dropRateA = 0;
    int32_t dropRateB = 0;
    std::array<int32_t, kLobbySettingCount> settings{};
    uint64_t requiredContent = 0;
    uint64_t publishedSessionNumber = 0;
    uint64_t publishedExtraValue = 0;
    uint64_t extraValue = 0;
    tOnlineKey keyCopy{};
    uint64_t sessionNumber = 0;
    bool serviceStarted = false;
    bool serviceEnded = false;
    bool keepOnDelete = false;
    sOnlineSessionInfo info;
    uint64_t nonce = 0;
    sOnlineOperation overlapped;
    int32_t handle = -1;
    bool qosListening = false;
    int32_t state = kStateNone;
    int32_t startRequested = 0;
    // The game takes the session's nonce when creation completes.
    std::function<void(uint64_t nonce)> nonceHook;

private:
    int32_t OnCreateComplete();
    void OnDeleteComplete();
    void Publish(uint32_t id, int64_t value);
};

// A failure of a service call in the result-code form (negative).
int32_t ServiceFailure(uint32_t answer);
