// The game mode and the eight player slots of the game object. Each slot points at its active
// record: the game object's own record of the slot (a computer player filled from the scene) or a
// session record that a human player bound to it. Scoring, the HUD and the session read the active
// records; the mode assignment writes a slot's party into the scene's entry, the active record and
// the own record alike.
#include "app/Game.h"

#include "world/GameModes.h"
#include "net/OnlinePlayer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/views/InGameView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kShortPartySize = 2;

template <size_t N> void CopyText(char (&target)[N], const cString& text) {
    const size_t n = std::min(static_cast<size_t>(text.Length()), N - 1);
    if (n > 0) std::memcpy(target, text.CStr(), n);
    target[n] = '\0';
}

void NotifyPlayerListChanged() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->OnPlayerListChanged();
}

} // namespace

PlayerRecord* GGame::AddSessionPlayer(bool entryFlag, MOnlinePlayer* onlinePlayer, const cString& name,
                                      const cString& secondName, uint32_t valueA, uint32_t valueB, bool flagA,
                                      bool flagB, int32_t valueC) {
    auto free = std::find_if(world.sessionPlayers.begin(), world.sessionPlayers.end(),
                             [](const PlayerRecord& record) { return !record.used; });
    if (free == world.sessionPlayers.end()) return nullptr;
    PlayerRecord& record = *free;
    record.entryFlag = entryFlag;
    record.used = true;
    record.joined = false;
    record.suspended = false;
    record.onlinePlayer = onlinePlayer;
    CopyText(record.name, name);
    CopyText(record.secondName, secondName);
    record.playerIdLow = valueA;
    record.playerIdHigh = valueB;
    record.flagA = flagA;
    record.flagB = flagB;
    record.valueC = valueC;
    for (size_t i = 0; i < 4; ++i)
        record.identity[i] = onlinePlayer && onlinePlayer->hasIdentity ? onlinePlayer->identity[i] : 0;
    NotifyPlayerListChanged();
    return &record;
}

void GGame::SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA,
                             uint32_t valueB, bool flagA, bool flagB, int32_t valueC,
                             const std::array<uint32_t, 4>& identity) {
    // The index comes from a session message.
    if (index < 0 || index >= kSlots) return;
    PlayerRecord& record = world.sessionPlayers[static_cast<size_t>(index)];
    record.used = true;
    CopyText(record.name, cString(name ? name : ""));
    CopyText(record.secondName, cString(secondName ? secondName : ""));
    record.playerIdLow = valueA;
    record.playerIdHigh = valueB;
    record.flagA = flagA;
    record.flagB = flagB;
    record.valueC = valueC;
    std::copy(identity.begin(), identity.end(), record.identity);
    NotifyPlayerListChanged();
}





void GGame::AddOnlinePlayer(uint64_t id, const char* name, bool invited) {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->AddSessionPlayer({id, name ? name : ""}, invited);
}

void GGame::RemoveOnlinePlayer(uint64_t id, const char* name) {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->RemoveSessionPlayer({id, name ? name : ""});
}

bool GGame::IsPartyShort(const PlayerRecord* record) const {
    if (!g_InGameView || !record) return false;
    int32_t party0 = 0;
    int32_t party1 = 0;
    CountPlayersByParty(party0, party1);
    if (record->party == 0) return party0 < kShortPartySize;
    if (record->party == 1) return party1 < kShortPartySize;
    return false;
}

bool GGame::WillQuitEndSession() const {
    switch (world.session.Mode()) {
    case MMultiPlayer::kModeHost:
        return true;
    case MMultiPlayer::kModeClient:
        // A client without a slot yet leaves nobody short.
        return g_InGameView && IsPartyShort(LocalPlayerRecord());
    default:
        return false;
    }
}

bool GGame::HasMultiplayerPrivilege() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsActive() && online->GetSigninState() == XenonSystemManager::kSignedInOnline &&
           online->multiplayerPrivilege;
}

