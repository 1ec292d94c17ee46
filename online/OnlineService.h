#pragma once
// The local online service: one user on this machine (index 0), sessions that exist only in this
// process, and network address records that carry a plain IPv4 address. The session client and
// the online transports call it in the order that the online service expects; tests install their
// own instance to make calls fail and read back what was passed.
//
// A default-made service is the in-process one: nobody signed in, stored items and achievements
// kept in memory. MakeLocalOnlineService (OnlineUser.h) makes the program's: its user signed in
// online and its stored items and achievements kept as files in the user's online folder.
//
// Calls that run on answer kOnlineIoPending with the record's result at kOnlineIoPending; the
// service finishes them at its per-frame Poll (or when the caller asks OperationFinished).
//
// Matchmaking runs over UDP on the system-link port (platform/online/ServiceSocket.h): an open
// session answers the search queries that fit it and, while it listens, quality-of-service pings;
// a search broadcasts its query and gathers the replies for kSearchWindowSeconds; a QoS lookup
// pings every host and waits kQosWindowSeconds at most (MatchmakingPackets.h has the datagrams).
#include "online/VoiceEngine.h"
#include "platform/online/ServiceSocket.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

// Result codes of the service's calls.
constexpr uint32_t kOnlineSuccess = 0;
constexpr uint32_t kOnlineInvalidHandle = 6;
constexpr uint32_t kOnlineInvalidParameter = 87;
constexpr uint32_t kOnlineInsufficientBuffer = 122;
// The operation has not finished yet (polling) and the call runs on (starting).
constexpr uint32_t kOnlineIoIncomplete = 996;
constexpr uint32_t kOnlineIoPending = 997;
constexpr uint32_t kOnlineFunctionFailed = 1627;

// Bytes of one search result at most (a reply's record).
constexpr uint32_t kSearchRecordBytes = 1400;

// The record of a call that runs on (28 bytes): the caller clears it, the service fills it.
struct sOnlineOperation {
    uint32_t result = 0;
    uint32_t length = 0;
    uint32_t context = 0;
    uint32_t event = 0;
    uint32_t completion = 0;
    uint32_t extendedError = 0;
    uint32_t id = 0;
};
static_assert(sizeof(sOnlineOperation) == 28);

// The service's network address record of a machine (36 bytes); bytes 4-7 hold its IPv4 address
// in network order.
struct sOnlineAddress {
    std::array<uint8_t, 36> bytes{};

    uint32_t IPv4() const;
    void SetIPv4(uint32_t ipv4);
};
static_assert(sizeof(sOnlineAddress) == 36);

using tOnlineKeyId = std::array<uint8_t, 8>;
using tOnlineKey = std::array<uint8_t, 16>;

// What a created session hands back: its key identifier, its host's address and its key.
struct sOnlineSessionInfo {
    tOnlineKeyId keyId{};
    sOnlineAddress hostAddress;
    tOnlineKey key{};
};

// One statistics view of a write: the view's identifier and its properties (identifier, value).
struct sOnlineStatsView {
    uint32_t viewId = 0;
    std::vector<std::pair<uint32_t, int64_t>> properties;
};

// One row of a statistics read: the player, the rank, the rating and the number of columns.
struct sOnlineStatsRow {
    uint64_t playerId = 0;
    uint32_t rank = 0;
    int64_t rating = 0;
    std::string name;
    int32_t columns = 0;
};

// What a statistics read fills: per view its total row count and the rows returned.
struct sOnlineStatsResults {
    struct sView {
        uint32_t viewId = 0;
        uint32_t totalRows = 0;
        std::vector<sOnlineStatsRow> rows;
    };
    std::vector<sView> views;
};

// A session search's property (id, value; the kind follows from the id) and context (id, value).
using tSearchProperty = std::pair<uint32_t, int64_t>;
using tSearchContext = std::pair<uint32_t, uint32_t>;
// The user contexts of a session: game mode and game type (0 ranked, 1 otherwise).
constexpr uint32_t kContextGameMode = 0x800B;
constexpr uint32_t kContextGameType = 0x800A;

// A QoS lookup's per-host record: flags (kQosComplete once the host's probes are done;
// kQosContacted and kQosDataReceived when it answered), round-trip time, rates and the host's title
// data.
constexpr uint8_t kQosComplete = 0x01;
constexpr uint8_t kQosContacted = 0x02;
constexpr uint8_t kQosDataReceived = 0x08;
struct sOnlineQosHost {
    uint8_t flags = 0;
    uint16_t rttMs = 0;
    uint32_t upBitsPerSecond = 0;
    uint32_t downBitsPerSecond = 0;
    std::vector<uint8_t> data;
};
// The lookup's block: probes still pending and one record per host, in the lookup's order.
struct sOnlineQosResults {
    uint32_t pending = 0;
    std::vector<sOnlineQosHost> hosts;
};

// Privileges that the service grants or refuses the local user.
constexpr uint32_t kPrivilegeMultiplayer = 254;
constexpr uint32_t kPrivilegeCommunications = 252;
constexpr uint32_t kPrivilegeCommunicationsFriendsOnly = 251;

struct sAdvertisedSession;

class cOnlineService {
public:
    // The service of the process; a default one is made on first use.
    static cOnlineService& Get();
    // Replaces it (tests); null brings back a fresh default service at the next Get.
    static void Install(std::unique_ptr<cOnlineService> service);

    cOnlineService();
    virtual ~cOnlineService() = default;

    // Sessions. The creation answers kOnlineIoPending and finishes at the first poll of its
    // operation (OperationFinished); its handle is valid at once. The other calls finish at once.
    uint32_t SessionCreate(uint32_t flags, int32_t userIndex, int32_t publicSlots, int32_t privateSlots,
                           uint64_t* nonce, sOnlineSessionInfo* info, sOnlineOperation* operation, int32_t* handle);
    // True when the operation has finished; its result is then in the record.
    bool OperationFinished(sOnlineOperation* operation);
    // kOnlineSuccess when the operation finished well, kOnlineIoIncomplete while it runs, else its
    // error; extended error as the record holds it.
    uint32_t GetOperationResult(const sOnlineOperation* operation, uint32_t* length) const;
    uint32_t GetExtendedError(const sOnlineOperation* operation) const { return operation->extendedError; }
    // The online clean-up (the end of the service's online part); cleanupAnswer other than 0 fails.
    uint32_t OnlineCleanup() { return cleanupAnswer; }
    uint32_t cleanupAnswer = kOnlineSuccess;
    uint32_t SessionStart(int32_t handle);
    uint32_t SessionEnd(int32_t handle);
    uint32_t SessionDelete(int32_t handle);
    // The delete that runs on and finishes at the next poll with deleteFinishError.
    uint32_t SessionDelete(int32_t handle, sOnlineOperation* operation);
    uint32_t deleteFinishError = kOnlineSuccess;
    // The creation flag of a session this machine hosts (a joining player's copy lacks it).
    static constexpr uint32_t kSessionFlagHost = 0x001;
    uint32_t CloseHandle(int32_t handle);
    uint32_t JoinLocalUser(int32_t handle, int32_t userIndex, bool privateSlot);
    uint32_t LeaveLocalUser(int32_t handle, int32_t userIndex);
    uint32_t JoinRemoteUser(int32_t handle, uint64_t id, bool privateSlot);
    uint32_t LeaveRemoteUser(int32_t handle, uint64_t id);
    // Without a buffer, or with one smaller than *size, answers kOnlineInsufficientBuffer and the
    // size needed; otherwise registers the session's players for arbitration.
    uint32_t RegisterArbitration(int32_t handle, uint64_t nonce, uint32_t* size, uint8_t* buffer);
    uint32_t SetUserContext(int32_t userIndex, uint32_t contextId, uint32_t value);

    // Statistics. A write inside a session runs on (answers kOnlineIoPending, finishes at the first
    // poll with statsWriteFinishError); without an operation it finishes at once.
    uint32_t WriteStats(int32_t handle, uint64_t userId, const std::vector<sOnlineStatsView>& views,
                        sOnlineOperation* operation);
    // A leaderboard enumerator of rows rows of one view, from rank rankStart (byRank) or around the
    // user; reports the result size. A view that nobody wrote (and no test filled) has no board:
    // kOnlineFunctionFailed.
    uint32_t CreateStatsEnumerator(bool byRank, uint32_t rankStart, uint64_t userId, uint32_t viewId, int32_t rows,
                                   uint32_t* size, int32_t* handle);
    // Runs the enumerator into results; runs on.
    uint32_t EnumerateStats(int32_t handle, sOnlineStatsResults* results, sOnlineOperation* operation);
    // The statistics of the users in one view. Without results answers kOnlineInsufficientBuffer and
    // the size; with them runs on.
    uint32_t ReadStats(const std::vector<uint64_t>& userIds, uint32_t viewId, uint32_t* size,
                       sOnlineStatsResults* results, sOnlineOperation* operation);
    // Up to count of the user's friends from start; kOnlineFunctionFailed without a signed-in user.
    uint32_t EnumerateFriends(int32_t userIndex, int32_t start, int32_t count, std::vector<uint64_t>* ids);
    // Stops a running operation; it finishes with an error.
    void CancelOperation(sOnlineOperation* operation);
    // Communication privileges and friendship of the local user (userIndex 0).
    uint32_t CheckPrivilege(int32_t userIndex, uint32_t privilege, bool* granted) const;
    uint32_t AreUsersFriends(int32_t userIndex, uint64_t id, bool* friends) const;

    // Keys: a new pair (the identifier's top three bits 000, as every key of a game on the local
    // network); registration of at most kMaxKeys identifiers.
    static constexpr int32_t kMaxKeys = 4;
    uint32_t CreateKeyPair(tOnlineKeyId* keyId, tOnlineKey* key);
    uint32_t RegisterKey(const tOnlineKeyId& keyId, const tOnlineKey& key);
    uint32_t UnregisterKey(const tOnlineKeyId& keyId);
    bool IsKeyRegistered(const tOnlineKeyId& keyId) const { return keys.contains(keyId); }

    // Address records. An IPv4 address of 0 has no record; a record converts back only under a
    // registered key identifier and when it holds an address.
    uint32_t AddressFromIPv4(uint32_t ipv4, sOnlineAddress* address) const;
    uint32_t IPv4FromAddress(const sOnlineAddress& address, const tOnlineKeyId& keyId, uint32_t* ipv4) const;
    // The machine's own record; answers 0 while the address is still being acquired (the first
    // acquireDelay calls), then a non-zero status.
    uint32_t GetOwnAddress(sOnlineAddress* address);
    // Non-zero while the machine has a network link.
    uint32_t GetLinkStatus() const { return linkUp ? 1u : 0u; }
    void RandomBytes(uint8_t* data, int32_t count);

    // The local machine (IPv4 in network order), whether its link is up and how many address
    // queries answer "acquiring" first.
    uint32_t ownIPv4;
    bool linkUp = true;
    int32_t acquireDelay = 0;
    // Failure injection: the next session creation answers this code instead of running on, or
    // runs on and finishes with this error.
    uint32_t createAnswer = kOnlineIoPending;
    uint32_t createFinishError = kOnlineSuccess;
    bool failKeyPair = false;

    // The local service's leaderboards by view, best first, ranks from 1, friends, refused
    // privileges and failure answers of the privilege and friends queries. Every view a statistics
    // write names is a board with a row per player; the row's rating is the best (largest) value
    // ever written to the view's first property, its columns the most properties one write gave
    // it. The user's own row carries the user's name, another player's the low half of the id in
    // hex, since the service learns no other names. Tests may fill boards of their own.
    std::map<uint32_t, std::vector<sOnlineStatsRow>> leaderboards;
    std::vector<uint64_t> friendIds;
    std::set<uint32_t> refusedPrivileges;
    uint32_t privilegeAnswer = kOnlineSuccess;
    uint32_t friendsAnswer = kOnlineSuccess;
    uint32_t statsWriteFinishError = kOnlineSuccess;
    // While set no running operation finishes (a slow service).
    bool holdOperations = false;
    // Every statistics write (user and views) and read (users), in call order.
    struct sStatsWrite {
        int32_t handle = 0;
        uint64_t userId = 0;
        std::vector<sOnlineStatsView> views;
    };
    std::vector<sStatsWrite> statsWrites;
    std::vector<std::vector<uint64_t>> statsReads;
    // Appends a write to the user folder's "statistics" file (nothing without a folder), from
    // which the boards are read back at the next start.
    void SaveStatsWrite(const sStatsWrite& write) const;
    // Enters a write into the boards (the write itself, or one read back from the user's folder).
    void EnterIntoLeaderboards(const sStatsWrite& write);
    // Reads the boards back from the user folder's "statistics" file (nothing without a folder or
    // file; unreadable lines are skipped).
    void LoadLeaderboards();
    int32_t cancelledOperations = 0;

    // --- The local user (index 0) ---
    // Sign-in state (0 signed out, 1 local profile, 2 online), name, online id and the flag word of
    // the sign-in information (bit 0: the account may use the online service's features).
    int32_t userSigninState = 0;
    std::string userName;
    uint64_t userId = 0;
    uint32_t userInfoFlags = 1;
    // Failure injection for the name, id and sign-in information reads.
    uint32_t userReadAnswer = kOnlineSuccess;
    uint32_t GetUserSigninState(int32_t userIndex) const;
    // Copies the name with its terminating 0 into a buffer of size bytes (cut to fit).
    uint32_t GetUserName(int32_t userIndex, char* buffer, int32_t size) const;
    uint32_t GetUserXuid(int32_t userIndex, uint64_t* id) const;
    uint32_t GetSigninInfo(int32_t userIndex, uint32_t flags, uint64_t* id, uint32_t* flagWord) const;

    // The question box and the sign-in interface. The box runs on and finishes with the button
    // messageBoxButton; messageBoxAnswer other than kOnlineIoPending is a box that cannot be shown.
    // The local service has no sign-in interface of its own: it answers signinUiAnswer.
    uint32_t ShowMessageBox(int32_t userIndex, int32_t buttons, uint32_t* button, sOnlineOperation* operation);
    uint32_t ShowSigninUI(int32_t panes, uint32_t flags);
    uint32_t messageBoxAnswer = kOnlineIoPending;
    uint32_t messageBoxButton = 0;
    uint32_t signinUiAnswer = kOnlineSuccess;
    int32_t messageBoxesShown = 0;
    int32_t signinUisShown = 0;

    // The on-screen keyboard, shown by the program's cOnlineKeyboard (OnlineKeyboard.h). The call
    // runs on until the player is done, when result holds the text typed (at most maxChars - 1
    // characters, terminated), or cancels (kOnlineCancelled). While it is shown the service reports
    // its interface open (kNotifyInterfaceShown with 1, then with 0). Without a keyboard installed,
    // or with one that cannot show now, the call finishes cancelled. One keyboard at a time.
    static constexpr uint32_t kOnlineCancelled = 1223;
    static constexpr uint32_t kNotifyInterfaceShown = 9;
    uint32_t ShowKeyboardUI(int32_t userIndex, uint32_t flags, const char16_t* defaultText, const char16_t* title,
                            const char16_t* description, char16_t* result, uint32_t maxChars,
                            sOnlineOperation* operation);
    bool IsKeyboardShown() const { return keyboardCall.operation != nullptr; }
    int32_t keyboardsShown = 0;

    // Text verification for a locale: runs on and fills results with the count of result codes
    // (16 bits) followed by one code per string (32 bits each, 0 accepted). The local service has
    // no word list: it accepts every string. verifyRefusal other than 0 refuses each string with
    // that code; verifyWithoutResults finishes well but with no result list (a count of 0).
    uint32_t StringVerify(int32_t userIndex, const char* locale, const std::vector<std::u16string>& strings,
                          uint32_t resultSize, uint8_t* results, sOnlineOperation* operation);
    static uint32_t VerifyResultBytes(size_t strings) { return static_cast<uint32_t>(2 + 4 * strings); }
    int32_t verifyRefusal = 0;
    bool verifyWithoutResults = false;
    // Every string verified and its locale, in call order.
    std::vector<std::pair<std::u16string, std::string>> verifiedStrings;

    // Notifications. A new listener hears a sign-in change at once when the user is signed in (as
    // the service reports the users it starts with). The local service raises nothing else by
    // itself: no updates, invitations, overlay or storage notices; tests push what they need.
    static constexpr int32_t kNoListener = -1;
    int32_t CreateListener(uint32_t areas);
    // Takes the next notification of the listener; false when none waits.
    bool NextNotification(int32_t listener, uint32_t* id, uint32_t* parameter);
    void PushNotification(uint32_t id, uint32_t parameter);
    void CloseListener(int32_t listener) { areaListeners.erase(listener); }
    // The area of a notification id (the system's 1, the service's 2, friends' 4) and a listener of
    // the system area alone, which gets a queue of its own.
    static uint32_t NotificationArea(uint32_t id) { return 1u << (id >> 25); }
    static constexpr uint32_t kAreaSystem = 1;
    int32_t listenersCreated = 0;
    int32_t listenerAnswer = 1;

    // Accepted invitations: the 84-byte record of the invitation that the user accepted in the
    // service's interface (invitee and inviter online ids at 0 and 8, title id at 16, session id at
    // 20, the host's address record at 28, the from-game-invite flag at 80; little-endian). The
    // local service has no friends service to carry an invitation: only tests give it one
    // (acceptedInvite) and push its notification.
    static constexpr int32_t kInviteRecordBytes = 84;
    using tInviteRecord = std::array<uint8_t, kInviteRecordBytes>;
    uint32_t GetAcceptedInvite(int32_t userIndex, tInviteRecord* record) const;
    std::optional<tInviteRecord> acceptedInvite;

    // Title storage: a user's items by name. The path builder answers "<user>/<item>"; reads and
    // writes run on. A read finishes failed with storageReadRefusal when that is not 0.
    static constexpr int32_t kStorageFacilityPerUser = 3;
    uint32_t BuildStoragePath(int32_t userIndex, int32_t facility, const std::string& item, std::string* path);
    uint32_t StorageRead(int32_t userIndex, const std::string& path, uint32_t size, uint8_t* buffer,
                         uint32_t* bytesRead, sOnlineOperation* operation);
    uint32_t StorageWrite(int32_t userIndex, const std::string& path, uint32_t size, const uint8_t* data,
                          sOnlineOperation* operation);
    uint32_t storageReadRefusal = 0;
    uint32_t storageWriteError = kOnlineSuccess;
    // The stored item at a path, empty when there is none.
    std::vector<uint8_t> StoredItem(const std::string& path) const;

    // Achievements: a batch of {user index, id} runs on and, when it finishes well, each id joins
    // the user's stored achievements (once).
    struct sAchievementEntry {
        int32_t userIndex = 0;
        uint32_t id = 0;
    };
    uint32_t WriteAchievements(const std::vector<sAchievementEntry>& entries, sOnlineOperation* operation);
    uint32_t achievementWriteError = kOnlineSuccess;
    std::vector<uint32_t> StoredAchievements() const;
    int32_t achievementWrites = 0;

    // Profile settings (the service's profile-settings read): the user's values of the settings
    // asked for, in their order. Without results, or with *size too small for them, the call answers
    // kOnlineInsufficientBuffer and the size the results need; otherwise it fills them and answers 0.
    // A setting the user never stored reads as the service's default for it (the four below read so
    // that a fresh user keeps the game's own control defaults; any other setting reads 0).
    struct sProfileSetting {
        uint32_t id = 0;
        int32_t value = 0;
    };
    static constexpr uint32_t kProfileGameDifficulty = 0x10040015;
    static constexpr uint32_t kProfileMovementControl = 0x10040024;
    static constexpr uint32_t kProfileInvertYAxis = 0x10040002;
    static constexpr uint32_t kProfileVibration = 0x10040003;
    static int32_t DefaultProfileSetting(uint32_t id) { return id == kProfileVibration ? 1 : 0; }
    uint32_t ReadProfileSettings(int32_t userIndex, uint32_t count, const uint32_t* ids, uint32_t* size,
                                 sProfileSetting* results) const;
    uint32_t profileReadAnswer = kOnlineSuccess;
    // The user's stored settings (the "profile" file of the user's folder, else memory).
    std::map<uint32_t, int32_t> StoredProfileSettings() const;
    std::map<uint32_t, int32_t> memoryProfileSettings;

    // --- Voice and the mute list ---
    // The voice engine (one at a time); voiceEngineAnswer other than 0 refuses it.
    uint32_t CreateVoiceEngine(cVoiceEngine** engine);
    void ReleaseVoiceEngine();
    cVoiceEngine* VoiceEngine() const { return voiceEngine.get(); }
    uint32_t voiceEngineAnswer = 0;
    // The user's system mute list.
    uint32_t IsUserMuted(int32_t userIndex, uint64_t id, bool* muted) const;
    std::set<uint64_t> mutedIds;

    // --- Matchmaking and quality of service ---
    // The user's published properties (XUserSetProperty): id and value, the kind by the id.
    uint32_t SetUserProperty(int32_t userIndex, uint32_t id, int64_t value);
    std::optional<int64_t> UserProperty(uint32_t id) const;
    // A session search. Without a buffer, or with *size smaller than kSearchBufferBytes, answers
    // kOnlineInsufficientBuffer and the size; otherwise broadcasts the query, runs on and finishes
    // after the search window with the buffer filled (a 32-bit count, then the results, at most
    // maxResults) and the operation's length the bytes used. searchAnswer other than
    // kOnlineIoPending refuses the search with that answer.
    static constexpr uint32_t kSearchBufferBytes = 4 + 25 * kSearchRecordBytes;
    uint32_t SessionSearch(uint32_t queryNumber, int32_t userIndex, int32_t maxResults,
                           const std::vector<tSearchProperty>& properties, const std::vector<tSearchContext>& contexts,
                           uint32_t* size, uint8_t* buffer, sOnlineOperation* operation);
    uint32_t searchAnswer = kOnlineIoPending;
    int32_t propertyWrites = 0;
    // The platform kind of a host's address record (1 a console, whose results are skipped); the
    // local network has personal computers only.
    uint32_t AddressPlatform(const sOnlineAddress& address) const;
    // The port of an address record (host order): the host's play port; 0 when it has none.
    static uint16_t AddressPort(const sOnlineAddress& address);
    // QoS listening for a session's key id. flags: 1 enable, 2 disable, 4 set the data, 8 set the
    // rate, 16 release.
    static constexpr uint32_t kQosListenEnable = 1;
    static constexpr uint32_t kQosListenDisable = 2;
    static constexpr uint32_t kQosListenSetData = 4;
    static constexpr uint32_t kQosListenSetRate = 8;
    static constexpr uint32_t kQosListenRelease = 16;
    uint32_t QosListen(const tOnlineKeyId& keyId, const std::vector<uint8_t>& data, uint32_t bitsPerSecond,
                       uint32_t flags);
    bool IsQosListening(const tOnlineKeyId& keyId) const;
    // Probes every host (its address, session id and key); the block is the service's until
    // QosRelease. qosAnswer other than kOnlineSuccess refuses the lookup.
    uint32_t QosLookup(const std::vector<const sOnlineAddress*>& addresses, const std::vector<const tOnlineKeyId*>& ids,
                       const std::vector<const tOnlineKey*>& keys, int32_t probes, uint32_t bitsPerSecond,
                       sOnlineQosResults** results);
    uint32_t QosRelease(sOnlineQosResults* results);
    // Probes the link to the service itself: one record. The service runs on this machine, so the
    // record is complete at once with the loopback's round trip (0) and the local network's rates.
    // The block is the service's until QosRelease; qosAnswer other than kOnlineSuccess refuses it.
    uint32_t QosServiceLookup(sOnlineQosResults** results);
    uint32_t qosAnswer = kOnlineSuccess;
    // The rates a contacted host is reported with: the local network's.
    static constexpr uint32_t kLocalLinkBitsPerSecond = 8192000;
    static constexpr double kSearchWindowSeconds = 0.5;
    static constexpr double kQosWindowSeconds = 1.0;
    // The clock of the windows (seconds); steady time unless a test sets one.
    std::function<double()> clock;
    // Sends and answers matchmaking datagrams, finishes searches and lookups whose time is up.
    void PumpMatchmaking();

    // The per-frame step: finishes every operation that runs on (none while holdOperations).
    void Poll();

    // The user's online folder (files of stored items and achievements); empty keeps them in memory.
    std::string userFolder;

    // Read back by tests.
    struct sSession {
        sOnlineSessionInfo info;
        bool open = false;
        uint32_t flags = 0;
        int32_t userIndex = -1;
        int32_t publicSlots = 0;
        int32_t privateSlots = 0;
        int32_t starts = 0;
        int32_t ends = 0;
        bool deleted = false;
        bool arbitrationRegistered = false;
        std::set<int32_t> localUsers;
        std::set<int32_t> privateLocalUsers;
        std::set<uint64_t> remoteUsers;
        std::set<uint64_t> privateRemoteUsers;
    };
    const sSession* Session(int32_t handle) const;
    int32_t SessionCount() const { return static_cast<int32_t>(sessions.size()); }
    uint32_t UserContext(uint32_t contextId) const;

private:
    sOnlineAddress OwnAddressRecord() const;
    double NowSeconds() const;
    bool OpenMatchmakingSockets(bool answer);
    std::vector<sAdvertisedSession> AdvertisedSessions() const;
    void AnswerDatagram(const uint8_t* data, int32_t length, const platform::sSockAddr& from);
    void HearReply(const uint8_t* data, int32_t length, const platform::sSockAddr& from);
    void FinishSearches(bool all);

    // The keyboard shown now: its operation (null when none), where the text goes and its room.
    struct sKeyboardCall {
        sOnlineOperation* operation = nullptr;
        uint32_t operationId = 0;
        char16_t* result = nullptr;
        uint32_t maxChars = 0;
    };
    sKeyboardCall keyboardCall;
    // Steps the shown keyboard; true once it has closed and its operation is finished.
    bool StepKeyboard();
    void CloseKeyboardCall(uint32_t result);

    std::vector<sSession> sessions;
    // The system-link socket (answers) and the socket searches and probes send from.
    std::unique_ptr<platform::cServiceSocket> linkSocket;
    std::unique_ptr<platform::cServiceSocket> querySocket;
    std::map<uint32_t, int64_t> userProperties;
    struct sQosListener {
        bool enabled = false;
        std::vector<uint8_t> data;
        uint32_t bitsPerSecond = 0;
    };
    std::map<tOnlineKeyId, sQosListener> qosListeners;
    struct sSearch {
        sOnlineOperation* operation = nullptr;
        uint32_t operationId = 0;
        std::array<uint8_t, 8> nonce{};
        double deadline = 0.0;
        uint8_t* buffer = nullptr;
        uint32_t size = 0;
        int32_t maxResults = 0;
        std::vector<std::vector<uint8_t>> records;
    };
    std::vector<sSearch> searches;
    struct sLookup {
        std::unique_ptr<sOnlineQosResults> results;
        std::array<uint8_t, 8> nonce{};
        std::vector<tOnlineKeyId> ids;
        double sent = 0.0;
        double deadline = 0.0;
    };
    std::vector<sLookup> lookups;
    std::set<tOnlineKeyId> keys;
    std::vector<std::pair<uint32_t, uint32_t>> contexts;
    std::mt19937 random;
    int32_t addressQueries = 0;
    uint32_t nextOperationId = 1;
    // The operations still running: their ids and the error each will finish with.
    std::vector<std::pair<uint32_t, uint32_t>> running;
    // Starts an operation that finishes at its first poll with error.
    uint32_t RunOn(sOnlineOperation* operation, uint32_t error);
    // Open enumerators: the view, the rows asked for and where they start.
    struct sEnumerator {
        uint32_t viewId = 0;
        bool byRank = false;
        uint32_t rankStart = 0;
        uint64_t userId = 0;
        int32_t rows = 0;
    };
    std::vector<sEnumerator> enumerators;
    // What finishes with an operation that ends well, and extended errors other than the default.
    std::map<uint32_t, std::function<void()>> completions;
    std::map<uint32_t, uint32_t> extendedErrors;
    // The records of the operations that Poll finishes (their owners cancel them before they go).
    std::map<uint32_t, sOnlineOperation*> polled;
    uint32_t RunOnPolled(sOnlineOperation* operation, uint32_t error, std::function<void()> completion,
                         uint32_t extendedError = 0);
    std::deque<std::pair<uint32_t, uint32_t>> notifications;
    // Listeners of some areas only (the voice engine's system listener) hear their own copy of
    // each notification of those areas pushed after their creation.
    struct sAreaListener {
        uint32_t areas = 0;
        std::deque<std::pair<uint32_t, uint32_t>> queue;
    };
    std::map<int32_t, sAreaListener> areaListeners;
    std::unique_ptr<cVoiceEngine> voiceEngine;
    std::map<std::string, std::vector<uint8_t>> memoryItems;
    std::vector<uint32_t> memoryAchievements;
    // Reads that finish later fill their results then.
    std::map<uint32_t, std::pair<sOnlineStatsResults*, sOnlineStatsResults>> pendingResults;
};
