#include "app/GameMultiMenuHost.h"

#include "app/Game.h"
#include "app/GameRewardsHost.h"
#include "core/StringArray.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "script/ContentManager.h"

cString cGameMultiMenuHost::ProfileName() const {
    return g_Game ? g_Game->Profile().Name() : cString();
}

cString cGameMultiMenuHost::OnlineName() const {
    return g_Game ? g_Game->Profile().OnlineName() : cString();
}

void cGameMultiMenuHost::SetOnlineName(const cString& name) {
    if (g_Game) g_Game->Profile().SetOnlineName(name);
}

void cGameMultiMenuHost::SetOnlineIdentity(uint64_t playerId, uint8_t flags, bool voicePrivilege) {
    if (!g_Game) return;
    MPlayerProfile& profile = g_Game->Profile();
    profile.onlinePlayerId = playerId;
    profile.onlineFlags = flags;
    profile.voicePrivilege = voicePrivilege;
}

int32_t cGameMultiMenuHost::Rank() {
    return g_Game ? g_Game->Profile().GetRankEntry() : 0;
}

int32_t cGameMultiMenuHost::MultiplayerPoints() const {
    return GameRewardsHost().MultiplayerPoints();
}

int32_t cGameMultiMenuHost::LastShownMultiplayerPoints() const {
    return GameRewardsHost().LastShownMultiplayerPoints();
}

void cGameMultiMenuHost::SetLastShownMultiplayerPoints(int32_t points) {
    GameRewardsHost().SetLastShownMultiplayerPoints(points);
}

uint64_t cGameMultiMenuHost::InstalledContent() const {
    const MContentManager* content = MContentManager::Instance();
    if (!content) return 0;
    cStringArray names;
    content->GetMountedPackageNames(names);
    uint64_t mask = 0;
    for (int32_t i = 0; i < names.Count(); ++i)
        mask |= GIMultiGameLobby::PackageBit(names[i]);
    return mask;
}

int32_t cGameMultiMenuHost::UnlockCount(const cString& name) const {
    return g_Game ? g_Game->Profile().GetAward(name) : 0;
}

void cGameMultiMenuHost::SaveLobbyFilters(const BrowserFilterSet& filters) {
    if (g_Game)
        g_Game->Profile().SetLobbyFilters(filters.playerCount, filters.freeSlots, filters.latency, filters.on.data(),
                                          static_cast<int32_t>(filters.on.size()));
}

bool cGameMultiMenuHost::SavedLobbyFilters(int32_t& playerCount, int32_t& freeSlots, int32_t& latency,
                                           std::vector<bool>& flags) const {
    if (!g_Game) return false;
    const MPlayerProfile& profile = g_Game->Profile();
    playerCount = profile.filterPlayerCount;
    freeSlots = profile.filterFreeSlots;
    latency = profile.filterLatency;
    flags = profile.lobbyFlags;
    return true;
}

cGameMultiMenuHost& GameMultiMenuHost() {
    static cGameMultiMenuHost host;
    return host;
}

void cGameMultiMenuHost::SetMissionName(const cString& name) {
    if (g_Game) g_Game->SetMissionName(name);
}

void cGameMultiMenuHost::StartMatch() {
    if (g_Game) g_Game->StartLobbyGame();
}
