// The game object's online bookkeeping that outlives a single screen: the statistics of a finished
// match (written one record at a time), the presence the online service shows for the signed-in
// user, the leaderboard reads, the ranked-match counters behind the drop rate, and the units of
// players who left a session.
#include "app/Game.h"
#include "app/GameSessionScene.h"

#include "ai/SupportManager.h"
#include "core/DebugLog.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "net/messages/EntityControlMsgs.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/clock/PerformanceCounter.h"
#include "screens/DialogBox.h"
#include "screens/frontend/LeaderboardDefinitions.h"
#include "screens/frontend/Leaderboards.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cstring>

namespace {

// --- Statistics ---
// One row of the statistics table: the two views (A plain, B with skill) and the rating's property.
struct sStatsRow {
    uint32_t viewA;
    uint32_t viewB;
    uint32_t property;
};
constexpr std::array<sStatsRow, 8> kStatsRows{{
    {13, 14, 0x2000008e},
    {15, 16, 0x2000009d},
    {17, 18, 0x20000081},
    {0, 0, 0},
    {11, 12, 0x20000091},
    {9, 10, 0x20000092},
    {7, 8, 0x20000083},
    {5, 6, 0x20000082},
}};
constexpr uint32_t kSkillView = 0xffff0000u;
constexpr uint32_t kSkillPropertyA = 0x1000800au;
constexpr uint32_t kSkillPropertyB = 0x1000800bu;
constexpr uint32_t kViewF = 4;
constexpr uint32_t kPropertyF = 0x20000084u;
constexpr uint32_t kViewD = 1;
constexpr uint32_t kPropertyD = 0x200000bcu;
// The plain views of a match that does not count for the rankings.
constexpr uint32_t kUnrankedViewLow = 2;
constexpr uint32_t kUnrankedViewHigh = 3;
constexpr uint32_t kUnrankedPropertyLow = 0x20000080u;
constexpr uint32_t kUnrankedPropertyHigh = 0x2000008fu;
// The match types of the game's modes, which are the ones the rankings know.
constexpr int32_t kFirstRankedType = 1;
constexpr int32_t kLastRankedType = 14;
// MT_SESSION_MANAGER: a client has written its statistics.
constexpr uint32_t kStepStatsWritten = 4;
// The game mode the session manager's single-player write passes.
constexpr int32_t kSinglePlayerGameMode = -1;

// The ids whose record of this match is written (a client writes once per player and match).
std::vector<uint64_t>& WrittenStatsIds() {
    static std::vector<uint64_t> ids;
    return ids;
}

// --- Presence ---
constexpr float kPresenceRefresh = 3.0f;
constexpr uint32_t kContextCampaign = 0;
constexpr uint32_t kContextMission = 1;
constexpr uint32_t kContextMode = 15;
constexpr uint32_t kContextPresence = 0x8001;
constexpr uint32_t kPresenceMenu = 4;
constexpr uint32_t kPresenceInSession = 3;
constexpr uint32_t kPresenceSingle = 2;
constexpr uint32_t kPresenceIdle = 5;
// The multiplayer menu's interface from which a game is being played.
constexpr int32_t kMultiPlayInterface = 20;

struct sPresenceMemory {
    bool started = false;
    double lastForced = 0.0;
    uint64_t userId = 0;
    int32_t mission = -1;
    int32_t mode = -1;
};
sPresenceMemory g_presence;

double ClockSeconds() {
    const int64_t frequency = platform::QueryPerformanceFrequency();
    return frequency > 0 ? static_cast<double>(platform::QueryPerformanceCounter()) / static_cast<double>(frequency)
                         : 0.0;
}

// --- Leaderboards ---
constexpr int32_t kLeaderboardRows = 17;
constexpr int32_t kFriendsAsked = 100;
constexpr int32_t kReadStarted = 2;
constexpr uint32_t kUnexpected = 0x8000ffffu;
constexpr uint32_t kFail = 0x80004005u;

// --- Units ---
constexpr int32_t kNoPlayer = 8;
constexpr int32_t kMothership = 9;

// The units the entity list holds that are alive in the game.
template <class F> void ForEachLiveUnit(const GameWorld& world, F&& f) {
    if (!world.worldObjects) return;
    for (SEntity* e = world.worldObjects->FirstEntity(); e; e = e->nextInWorld)
        if (e->CheckStateFlags() && !e->removalPending)
            if (auto* unit = dynamic_cast<SGameEntity*>(e)) f(*unit);
}

bool IsActiveSlot(const GameWorld& world, int32_t slot) {
    if (slot < 0 || slot >= GameWorld::kSlots) return false;
    const PlayerRecord* record = world.players[static_cast<size_t>(slot)];
    return record && record->IsParticipant();
}

// Hands the unit to the slot: MT_GIVEUNIT through the unit's network part.
void GiveUnit(SGameEntity& unit, int32_t slot) {
    DebugPrintf("%s(party %d player %d)=>player %d", unit.GetName(), unit.party, MNetEntity::RoleOwnerSlot(unit, 0),
                slot);
    MGiveUnitMsg give;
    give.entityId = unit.Id();
    give.position = static_cast<uint32_t>(slot);
    MNetEntity::PostMessage(&unit, give, 0);
}

// The player of the slot may select the unit: a vehicle or a squadron of the player's own side
// whose roles are open to it. Roles open to everybody are open to both sides' players, and the
// selector offers a player only his own side's units: a side whose last ship went down has
// nothing left however many of the other side's units stand open.
bool IsSelectableBy(const GameWorld& world, const SGameEntity& unit, int32_t slot) {
    if (!unit.IsType(EntityType::kVehicle) && unit.TypeCode() != EntityType::kPlaneSquadron) return false;
    const PlayerRecord* record =
        slot >= 0 && slot < GameWorld::kSlots ? world.players[static_cast<size_t>(slot)] : nullptr;
    if (!record || unit.party != record->party) return false;
    return unit.IsRoleAvailableTo(slot);
}

} // namespace

const std::set<cString, StringLessNoCase>& LeftPlayerNames();

namespace {
std::set<cString, StringLessNoCase>& LeftNames() {
    static std::set<cString, StringLessNoCase> names;
    return names;
}
} // namespace

const std::set<cString, StringLessNoCase>& LeftPlayerNames() {
    return LeftNames();
}

// --- Statistics writes ---

void GGame::WriteOnlineStats() {
    if (!statsWritePending) return;
    cOnlineService& service = cOnlineService::Get();
    if (!service.OperationFinished(&statsOverlapped)) return;
    const uint32_t result = service.GetOperationResult(&statsOverlapped, nullptr);
    statsWritePending = false;
    CSessionManager* manager = CSessionManager::Instance();
    if (!manager) return;
    auto& queue = manager->statsQueue;
    if (!queue.empty()) {
        if (result == kOnlineSuccess) {
            queue.pop_front();
        } else {
            // The record was not taken: it is written again, not skipped as already written.
            auto& written = WrittenStatsIds();
            written.erase(std::remove(written.begin(), written.end(), queue.front().onlineId), written.end());
        }
    }
    while (!queue.empty()) {
        WriteResultRecord(queue.front());
        // A write that runs on is collected in a later frame; a record with nothing to write (or
        // written already) would otherwise hold the queue for ever.
        if (statsWritePending) return;
        queue.pop_front();
    }
    if (world.session.Mode() == MMultiPlayer::kModeClient) {
        MSessionManagerMsg done;
        done.step = kStepStatsWritten;
        done.slotIndex = static_cast<uint32_t>(std::max(world.localSessionPlayer, 0));
        world.session.SendToServer(done);
    }
}

void GGame::WriteStatsRecord(uint64_t userId, int32_t matchType, int32_t row, bool skill, int32_t d, int32_t e,
                             int32_t f, int64_t skillA, int64_t skillB) {
    const CSessionManager* manager = CSessionManager::Instance();
    WriteStatsThrough(manager ? manager->sessionHandle : 0, userId, matchType, row, skill, d, e, f, skillA, skillB);
}

void GGame::WriteLeaderboardStats(int32_t handle, uint64_t playerId, int32_t missionStatsId, int32_t gameMode,
                                  bool ranked, int32_t awardCount, int32_t outcome, int32_t position, int32_t /*zero*/,
                                  int32_t scoreB, int32_t score) {
    WriteStatsThrough(handle, playerId, missionStatsId, gameMode, ranked, awardCount, outcome, position, scoreB, score);
    if (gameMode == kSinglePlayerGameMode && !ranked) WriteLeaderboardBoards(handle, playerId, missionStatsId, score);
}

void GGame::WriteLeaderboardBoards(int32_t handle, uint64_t playerId, int32_t missionStatsId, int32_t score) {
    const cLeaderboardDefinitions& definitions = GetLeaderboardDefinitions();
    const int32_t group = scoring ? scoring->Rules().FindStatisticsGroup(missionStatsId) + 1 : 0;
    const MScoreFiles::CampaignTotal campaign =
        profile.Scores().GetCampaignTotal(missionKey, static_cast<int32_t>(definitions.campaignUnitedStates.size()),
                                          static_cast<int32_t>(definitions.campaignJapanese.size()));
    std::vector<sOnlineStatsView> views;
    for (const cLeaderboardDefinitions::sBoard& board : definitions.boards) {
        if (board.group > 0 && board.group == group) views.push_back({board.viewId, {{board.property, score}}});
        // The campaign is the mission's by the first three letters of its name.
        if (campaign.valid && board.campaign.Length() > 0 &&
            std::strncmp(missionKey.CStr(), board.campaign.CStr(), 3) == 0)
            views.push_back({board.viewId, {{board.property, campaign.total}}});
    }
    DebugPrintf("GGame: leaderboards of %s (group %d): %d board(s)", missionKey.CStr(), group,
                static_cast<int32_t>(views.size()));
    if (!views.empty()) cOnlineService::Get().WriteStats(handle, playerId, views, nullptr);
}

void GGame::WriteResultRecord(const MSessionManagerMsg::Result& record) {
    // The record's six values: award count, outcome, position, 0, second score, score.
    WriteStatsRecord(record.onlineId, record.first, record.second, record.flag, record.values[0], record.values[1],
                     record.values[2], record.values[4], record.values[5]);
}

void GGame::WriteStatsThrough(int32_t handle, uint64_t userId, int32_t matchType, int32_t row, bool skill, int32_t d,
                              int32_t e, int32_t f, int64_t skillA, int64_t skillB) {
    const bool inSession = world.session.Mode() != MMultiPlayer::kModeNone;
    const CSessionManager* manager = CSessionManager::Instance();
    auto& written = WrittenStatsIds();
    if (inSession && std::find(written.begin(), written.end(), userId) != written.end()) return;
    std::vector<sOnlineStatsView> views;
    const bool ranked = manager && manager->IsRankedMatch();
    if (matchType >= kFirstRankedType && matchType <= kLastRankedType && ranked) {
        if (skill) views.push_back({kSkillView, {{kSkillPropertyA, skillA}, {kSkillPropertyB, skillB}}});
        // The row comes from a received result record: one outside the table has no view.
        if (e >= 1 && row >= 0 && row < static_cast<int32_t>(kStatsRows.size())) {
            const sStatsRow& entry = kStatsRows[static_cast<size_t>(row)];
            const uint32_t view = skill ? entry.viewB : entry.viewA;
            if (view != 0) views.push_back({view, {{entry.property, e}}});
        }
        if (f > 0) views.push_back({kViewF, {{kPropertyF, f}}});
        if (d > 0) views.push_back({kViewD, {{kPropertyD, d}}});
    } else if (e != 0) {
        const bool low = matchType >= kFirstRankedType && matchType <= kLastRankedType;
        views.push_back(
            {low ? kUnrankedViewLow : kUnrankedViewHigh, {{low ? kUnrankedPropertyLow : kUnrankedPropertyHigh, e}}});
    }
    if (!views.empty()) {
        cOnlineService& service = cOnlineService::Get();
        statsOverlapped = sOnlineOperation{};
        const uint32_t answer = service.WriteStats(handle, userId, views, inSession ? &statsOverlapped : nullptr);
        if (answer == kOnlineIoPending)
            statsWritePending = true;
        else
            statsWriteError = service.GetExtendedError(&statsOverlapped);
    }
    if (inSession) written.push_back(userId);
}

void GGame::ForgetWrittenStats() {
    WrittenStatsIds().clear();
}

// --- Presence ---

void GGame::UpdatePresence() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online || !online->IsSignedIn()) return;
    const double now = ClockSeconds();
    bool forced = false;
    if (!g_presence.started) {
        g_presence.started = true;
        g_presence.lastForced = now;
    } else if (now - g_presence.lastForced > kPresenceRefresh) {
        forced = true;
        g_presence.lastForced = now;
    }
    const MMultiPlayer& session = world.session;
    const bool inSession = session.Mode() != MMultiPlayer::kModeNone;
    const bool multiMenuPlay = state == kStateMultiFrontEnd && g_MultiMenuView &&
                               g_MultiMenuView->Top() == kMultiPlayInterface && !session.skirmish;
    const bool inPlay = state == kStateInGame || multiMenuPlay;
    cOnlineService& service = cOnlineService::Get();
    const int32_t user = online->GetActiveUserIndex();
    if (!inPlay || !world.currentScene) {
        if (!inPlay && forced) service.SetUserContext(user, kContextPresence, kPresenceIdle);
        return;
    }
    const int32_t mission = world.currentScene->uniqueId;
    const int32_t mode = GetGameMode();
    const uint64_t userId = online->GetUserId();
    if (userId == g_presence.userId && mission == g_presence.mission && mode == g_presence.mode && !forced) return;
    uint32_t campaign = 1;
    switch (GetCampaign()) {
    case 1:
        campaign = 3;
        break;
    case 2:
        campaign = 4;
        break;
    case 3:
        campaign = 5;
        break;
    case 4:
        campaign = inSession ? 2 : (multiMenuPlay ? 6 : 1);
        break;
    default:
        break;
    }
    const int32_t campaignNumber = GetCampaign();
    const uint32_t missionContext = campaignNumber == 1 || campaignNumber == 2 ? 0 : static_cast<uint32_t>(mission);
    uint32_t modeContext = 0;
    switch (mode) {
    case 4:
        modeContext = 1;
        break;
    case 5:
        modeContext = 2;
        break;
    case 6:
        modeContext = 3;
        break;
    case 7:
        modeContext = 4;
        break;
    default:
        break;
    }
    service.SetUserContext(user, kContextCampaign, campaign);
    service.SetUserContext(user, kContextMission, missionContext);
    service.SetUserContext(user, kContextMode, modeContext);
    service.SetUserContext(user, kContextPresence, inSession ? kPresenceInSession : kPresenceSingle);
    g_presence.userId = userId;
    g_presence.mission = mission;
    g_presence.mode = mode;
}

void GGame::ResetPresenceMemory() {
    g_presence = sPresenceMemory{};
}

void GGame::SetMenuPresence() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (online && online->IsActive())
        cOnlineService::Get().SetUserContext(online->GetActiveUserIndex(), kContextPresence, kPresenceMenu);
    presenceSet = true;
}

void GGame::CountRankedMatch(bool starting) {
    const CSessionManager* manager = CSessionManager::Instance();
    if (!manager || !manager->IsRankedMatch()) return;
    if (starting) {
        ++profile.matchesStarted;
        ++profile.matchesUnfinished;
    } else {
        profile.matchesUnfinished = std::max(profile.matchesUnfinished - 1, 0);
    }
    ++rankedProfileSaves;
    profile.Save(false, nullptr);
}

// --- Leaderboards ---

uint32_t GGame::ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                                uint32_t extra, bool friends) {
    if (friends) {
        ReadFriendsList();
        return ReadFriendsStats(viewId, columns, extra);
    }
    leaderboardResult.reset();
    cOnlineService& service = cOnlineService::Get();
    uint32_t size = 0;
    int32_t handle = 0;
    uint32_t answer = service.CreateStatsEnumerator(rankStart != nullptr, rankStart ? *rankStart : 0, userId, viewId,
                                                    kLeaderboardRows, &size, &handle);
    if (answer != kOnlineSuccess) return answer;
    leaderboardResult = std::make_unique<sOnlineStatsResults>();
    leaderboardOverlapped = sOnlineOperation{};
    answer = service.EnumerateStats(handle, leaderboardResult.get(), &leaderboardOverlapped);
    leaderboardReadState = kReadStarted;
    return answer;
}

uint32_t GGame::ReadFriendsList() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const int32_t user = online ? online->GetActiveUserIndex() : XenonSystemManager::kNoUser;
    std::vector<uint64_t> ids;
    const uint32_t answer = cOnlineService::Get().EnumerateFriends(user, 0, kFriendsAsked, &ids);
    if (answer != kOnlineSuccess) return answer;
    friendIds = std::move(ids);
    friendsCount = static_cast<int32_t>(friendIds.size());
    return answer;
}

uint32_t GGame::ReadFriendsStats(uint32_t viewId, uint32_t /*columns*/, uint32_t /*extra*/) {
    leaderboardResult.reset();
    leaderboardReadState = kReadStarted;
    std::vector<uint64_t> ids(
        friendIds.begin(), friendIds.begin() + std::min<size_t>(friendIds.size(), static_cast<size_t>(friendsCount)));
    const XenonSystemManager* online = XenonSystemManager::Instance();
    ids.push_back(online ? online->GetUserId() : 0);
    cOnlineService& service = cOnlineService::Get();
    uint32_t size = 0;
    const uint32_t answer = service.ReadStats(ids, viewId, &size, nullptr, nullptr);
    if (answer != kOnlineInsufficientBuffer) return answer;
    leaderboardResult = std::make_unique<sOnlineStatsResults>();
    leaderboardOverlapped = sOnlineOperation{};
    return service.ReadStats(ids, viewId, &size, leaderboardResult.get(), &leaderboardOverlapped);
}

void GGame::CancelLeaderboardRead() {
    cOnlineService::Get().CancelOperation(&leaderboardOverlapped);
    leaderboardResult.reset();
    leaderboardReadState = 0;
}

uint32_t GGame::PollLeaderboardRead() {
    if (leaderboardReadState == 0) return kUnexpected;
    cOnlineService& service = cOnlineService::Get();
    if (!service.OperationFinished(&leaderboardOverlapped)) return kOnlineIoPending;
    const uint32_t result = service.GetOperationResult(&leaderboardOverlapped, nullptr);
    const uint32_t extended = service.GetExtendedError(&leaderboardOverlapped);
    leaderboardReadState = 0;
    if (result != kOnlineSuccess || extended != 0) return kFail;
    if (!leaderboardResult) return 0;
    std::vector<GILeaderboards::sEntry> entries;
    GILeaderboards* screen = g_MainMenuView ? g_MainMenuView->Leaderboards() : nullptr;
    if (!leaderboardResult->views.empty()) {
        const sOnlineStatsResults::sView& view = leaderboardResult->views.front();
        if (screen) screen->SetTotalRows(view.totalRows);
        for (const sOnlineStatsRow& row : view.rows) {
            GILeaderboards::sEntry entry;
            entry.present = true;
            entry.rank = row.rank;
            entry.name.assign(row.name.begin(), row.name.end());
            entry.rating = static_cast<uint32_t>(row.rating & 0xffffffff);
            entry.playerId = row.playerId;
            entry.columns = row.columns;
            entries.push_back(std::move(entry));
        }
    } else {
        GetDialogBoxScreen()->ShowRequest(2, cString("FE_pc.xsm_requireslive"), sDialogRequest::kAcknowledge, nullptr,
                                          cString());
    }
    if (screen) screen->SetEntries(std::move(entries));
    return 0;
}

// --- Players who leave ---

void GGame::RemoveSessionPlayer(PlayerRecord& record) {
    if (WarningManager* warnings = managers.Warnings()) warnings->OnPlayer(record.slotIndex, "leave");
    LeftNames().insert(cString(record.name));
    record.used = false;
    record.ready = false;
    record.present = true;
    record.count = -3;
    record.done = false;
    record.joined = false;
    record.onlinePlayer = nullptr;
    record.sessionValue = -1;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (world.players[static_cast<size_t>(slot)] == &record) world.UnbindSessionPlayer(slot);
}

void GGame::ReleaseUnitsOfPosition(int32_t position, bool ownerLost) {
    if (!ownerLost) {
        ForEachLiveUnit(world, [&](SGameEntity& unit) {
            if (MNetEntity::RoleOwnerSlot(unit, 0) == position)
                unit.SetRoleAvailability(SGameEntity::kAllRoles, kNoPlayer);
        });
    }
    ReassignOnPlayerDrop();
}

void GGame::ReassignOnPlayerDrop() {
    if (!world.worldObjects) return;
    std::array<float, kSlots> budget{};
    std::array<bool, kSlots> active{};
    const MSupportManager* support = MSupportManager::Instance();
    const int32_t players = world.currentScene ? std::min(world.currentScene->maxPlayerNum, kSlots) : kSlots;
    for (int32_t i = 0; i < players; ++i) {
        active[static_cast<size_t>(i)] = IsActiveSlot(world, i);
        if (active[static_cast<size_t>(i)] && support) budget[static_cast<size_t>(i)] = support->GetFreeResource(i);
    }
    // The units to hand over, most valuable first; equal values keep their list order.
    std::vector<std::pair<float, SGameEntity*>> orphans;
    ForEachLiveUnit(world, [&](SGameEntity& unit) {
        const float value = support ? support->UnitValue(&unit) : 0.0f;
        if (value == 0.0f) return;
        const int32_t owner = MNetEntity::RoleOwnerSlot(unit, 0);
        if (owner < 0 || owner >= kSlots || active[static_cast<size_t>(owner)]) return;
        auto at = std::find_if(orphans.begin(), orphans.end(), [&](const auto& entry) { return entry.first < value; });
        orphans.insert(at, {value, &unit});
    });
    for (const auto& [value, unit] : orphans) {
        int32_t chosen = -1;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            if (!active[static_cast<size_t>(slot)] || world.players[static_cast<size_t>(slot)]->party != unit->party)
                continue;
            if (chosen < 0 || budget[static_cast<size_t>(slot)] > budget[static_cast<size_t>(chosen)]) chosen = slot;
        }
        if (chosen < 0) {
            unit->SetRoleAvailability(SGameEntity::kAllRoles, kNoPlayer);
            continue;
        }
        GiveUnit(*unit, chosen);
        budget[static_cast<size_t>(chosen)] -= value;
    }
    AssignUnitsToPlayers(true);
}

void GGame::AssignUnitsToPlayers(bool onlyChanged) {
    std::array<std::vector<int32_t>, 2> partySlots;
    const int32_t players = world.currentScene ? std::min(world.currentScene->maxPlayerNum, kSlots) : kSlots;
    for (int32_t i = 0; i < players; ++i) {
        const PlayerRecord* record = world.players[static_cast<size_t>(i)];
        if (!record || !record->IsParticipant() || record->party < 0 || record->party > 1) continue;
        partySlots[static_cast<size_t>(record->party)].push_back(i);
    }
    ForEachLiveUnit(world, [&](SGameEntity& unit) {
        if (onlyChanged && !unit.ownerFlag && unit.TypeCode() != EntityType::kCommandBuilding &&
            unit.TypeCode() != kMothership)
            return;
        const int32_t owner = MNetEntity::RoleOwnerSlot(unit, 0);
        if (owner < 0 || owner >= kSlots || IsActiveSlot(world, owner)) return;
        if (unit.party < 0 || unit.party > 1) return;
        const std::vector<int32_t>& slots = partySlots[static_cast<size_t>(unit.party)];
        if (slots.empty()) {
            unit.SetRoleAvailability(SGameEntity::kAllRoles, kNoPlayer);
            return;
        }
        int32_t& cursor = handOverCursor[static_cast<size_t>(unit.party)];
        cursor %= static_cast<int32_t>(slots.size());
        GiveUnit(unit, slots[static_cast<size_t>(cursor)]);
        ++cursor;
    });
}

void GGame::UpdateUnitOwnership() {
    if (state != kStateInGame || !HasLocalPlayerSlot()) return;
    PlayerRecord* local = LocalPlayerRecord();
    if (!local) return;
    const int32_t localSlot = world.localPlayer;
    bool found = false;
    ForEachLiveUnit(world, [&](SGameEntity& unit) { found = found || IsSelectableBy(world, unit, localSlot); });
    outOfUnits[static_cast<size_t>(localSlot)] = !found;
    const int32_t slot = ownershipCheckSlot;
    ownershipCheckSlot = (ownershipCheckSlot + 1) % kSlots;
    bool any = false;
    ForEachLiveUnit(world, [&](SGameEntity& unit) { any = any || IsSelectableBy(world, unit, slot); });
    outOfUnits[static_cast<size_t>(slot)] = !any;
}

void ClearSessionPlayerLookups() {
    LeftNames().clear();
}
