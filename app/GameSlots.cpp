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

// The second side of the team modes starts at slot 4.
constexpr int32_t kFirstSlotOfSecondSide = 4;
constexpr int32_t kShortPartySize = 2;
constexpr int32_t kIslandSlotKind = 1;
constexpr int32_t kOtherSlotKind = 3;

template <size_t N> void CopyText(char (&target)[N], const cString& text) {
    const size_t n = std::min(static_cast<size_t>(text.Length()), N - 1);
    if (n > 0) std::memcpy(target, text.CStr(), n);
    target[n] = '\0';
}

void NotifyPlayerListChanged() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->OnPlayerListChanged();
}

// The state of a record after a reset, shared by the own and the session records.
void ResetSessionState(PlayerRecord& record, int32_t index) {
    record.ready = false;
    record.present = true;
    record.count = -3;
    record.done = false;
    record.eliminated = false;
    record.slotIndex = index;
    record.sessionValue = 0;
}

} // namespace

void GGame::SetGameMode(int32_t mode, bool forced) {
    if (mode < kGameModeIslandCapture1v1 || mode > kGameModeEngineMovie) return;
    gameModeFlag = forced;
    requestedGameMode = mode;
    gameMode = mode;
    if (session.Mode() == MMultiPlayer::kModeNone || !currentScene) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        int32_t party = i < kFirstSlotOfSecondSide ? 0 : 1;
        if (mode == kGameModeCompetitive) party = currentScene->competitiveModeParty;
        const size_t slot = static_cast<size_t>(i);
        currentScene->players[slot].party = party;
        players[slot]->party = party;
        ownPlayers[slot].party = party;
    }
}

int32_t GGame::GetGameMode() const {
    if (gameModeFlag || session.Mode() != MMultiPlayer::kModeNone) return gameMode;
    return gameMode == kGameModeEngineMovie ? kGameModeEngineMovie : kGameModeSingle;
}

const char* GGame::GetGameModeName() const {
    return GameModeName(GetGameMode());
}

void GGame::ResetPlayerSlots() {
    int32_t used = kSlots;
    if (currentScene) used = std::clamp(currentScene->maxPlayerNum, 0, kSlots);
    for (int32_t i = 0; i < kSlots; ++i) {
        const size_t slot = static_cast<size_t>(i);
        PlayerRecord& own = ownPlayers[slot];
        players[slot] = &own;
        if (i < used) {
            own.used = true;
            own.computer = true;
            own.computerOn = true;
            ResetSessionState(own, i);
            own.boundSlot = i;
            own.party = currentScene ? currentScene->players[slot].party : 0;
            own.race = currentScene ? currentScene->players[slot].race : 0;
            own.name[0] = '\0';
            own.secondName[0] = '\0';
        } else {
            own.used = false;
        }

        PlayerRecord& record = sessionPlayers[slot];
        record.used = false;
        record.computer = false;
        record.computerOn = false;
        ResetSessionState(record, i);
        record.boundSlot = -1;
        record.slotKind = kOtherSlotKind;
    }
    localSessionPlayer = -1;
    localPlayer = -1;
}

void GGame::UpdateSlotTypesForMode() {
    // The lobby's setting is the stored mode, which is hidden outside a session.
    const bool island = IsIslandCaptureMode(gameMode);
    for (PlayerRecord& own : ownPlayers) {
        if (own.slotKind == kOtherSlotKind && island)
            own.slotKind = kIslandSlotKind;
        else if (own.slotKind == kIslandSlotKind && !island)
            own.slotKind = kOtherSlotKind;
    }
}

PlayerRecord* GGame::AddSessionPlayer(bool entryFlag, MOnlinePlayer* onlinePlayer, const cString& name,
                                      const cString& secondName, uint32_t valueA, uint32_t valueB, bool flagA,
                                      bool flagB, int32_t valueC) {
    auto free = std::find_if(sessionPlayers.begin(), sessionPlayers.end(),
                             [](const PlayerRecord& record) { return !record.used; });
    if (free == sessionPlayers.end()) return nullptr;
    PlayerRecord& record = *free;
    record.entryFlag = entryFlag;
    record.used = true;
    record.joined = false;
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

void GGame::SetSessionPlayer(int32_t index, const cString& name, const cString& secondName, uint32_t valueA,
                             uint32_t valueB, bool flagA, bool flagB, int32_t valueC, const uint32_t (&identity)[4]) {
    // The index comes from a session message.
    if (index < 0 || index >= kSlots) return;
    PlayerRecord& record = sessionPlayers[static_cast<size_t>(index)];
    record.used = true;
    CopyText(record.name, name);
    CopyText(record.secondName, secondName);
    record.playerIdLow = valueA;
    record.playerIdHigh = valueB;
    record.flagA = flagA;
    record.flagB = flagB;
    record.valueC = valueC;
    std::copy(std::begin(identity), std::end(identity), record.identity);
    NotifyPlayerListChanged();
}

void GGame::BindSessionPlayer(PlayerRecord* record, int32_t slot) {
    if (!record || slot < 0 || slot >= kSlots) return;
    const size_t index = static_cast<size_t>(slot);
    players[index] = record;
    record->boundSlot = slot;
    record->party = ownPlayers[index].party;
    record->race = ownPlayers[index].race;
}

void GGame::UnbindSessionPlayer(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    const size_t index = static_cast<size_t>(slot);
    players[index]->boundSlot = -1;
    players[index] = &ownPlayers[index];
}

PlayerRecord* GGame::FindPlayerByName(const char* text) const {
    if (!text) return nullptr;
    for (PlayerRecord* record : players)
        if (std::strncmp(record->name, text, sizeof(record->name)) == 0 && std::strlen(text) < sizeof(record->name))
            return record;
    return nullptr;
}

void GGame::CountPlayersByParty(int32_t& party0, int32_t& party1) const {
    party0 = 0;
    party1 = 0;
    for (const PlayerRecord* record : players) {
        if (!record->IsParticipant()) continue;
        if (record->party == 0) ++party0;
        if (record->party == 1) ++party1;
    }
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
    switch (session.Mode()) {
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

PlayerRecord* GGame::LocalPlayerRecord() const {
    if (!HasLocalPlayerSlot()) return nullptr;
    return players[static_cast<size_t>(localPlayer)];
}
