// What the multiplayer session asks of the game object beyond the world's records and clock: the
// start actions of a match, the clean-up after leaving, and the local player's part of the join
// information.
#include "app/Game.h"
#include "app/GameMultiMenuHost.h"
#include "app/GameSessionScene.h"
#include "app/Options.h"

#include "net/MultiPlayer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/clock/PerformanceCounter.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Ranks run from 1 to 20; a profile that has never been ranked counts as rank 1, which every
// host's range admits.
constexpr int32_t kLowestRank = 1;
constexpr int32_t kHighestRank = 20;

// The drop-rate counters (matches counted, matches dropped): the larger of the profile's and the
// online storage's copies, compared unsigned.
std::array<uint32_t, 2> DropRates(const MPlayerProfile& profile) {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return {std::max(static_cast<uint32_t>(profile.DropRateTC), online ? online->dropRateTc : 0u),
            std::max(static_cast<uint32_t>(profile.DropRateDC), online ? online->dropRateDc : 0u)};
}

} // namespace

void GGame::RunMatchStartActions() {
    GetWorldClock().worldTime = 0.0f;
    if (MPowerupManager* powerups = GetPowerupManager()) {
        powerups->Clear();
        // The clients learn which command buildings give which power-up.
        powerups->SendBindings();
    }
}

namespace {

double PerformanceSeconds() {
    const int64_t frequency = platform::QueryPerformanceFrequency();
    return frequency > 0 ? static_cast<double>(platform::QueryPerformanceCounter()) / static_cast<double>(frequency)
                         : 0.0;
}

} // namespace

void GGame::ShowPleaseWait() {
    if (!pleaseWait) return;
    pleaseWait->Show();
    pleaseWaitShownAt = PerformanceSeconds();
}

void GGame::PresentPleaseWaitFrame() {
    if (pleaseWait) pleaseWait->DrawNow();
}

float GGame::PleaseWaitAge() const {
    if (!pleaseWait || !pleaseWait->IsShown()) return -1.0f;
    return static_cast<float>(PerformanceSeconds() - pleaseWaitShownAt);
}

void GGame::OnSessionLeft() {
    world.reloadTimeMultiplier = 1.0f;
}

const char* GGame::LocalPlayerName() const {
    return profile.ShownName().CStr();
}

void GGame::FillJoinInfo(MJoinInfo& info) const {
    std::strncpy(info.name, profile.ShownName().CStr(), sizeof info.name - 1);
    // The clan tag of the options (at most 4 characters, then 0) and the language's name (at most
    // 16 characters) travel with the player: the lobby shows the tag beside the name.
    std::strncpy(info.code, g_Options.ClanText.CStr(), sizeof info.code - 1);
    const cString& language = g_Options.GetLanguageName();
    std::memcpy(info.language, language.CStr(),
                std::min(sizeof info.language, static_cast<size_t>(std::max(language.Length(), 0))));
    const int32_t rank = const_cast<MPlayerProfile&>(profile).GetRankEntry();
    info.rank = static_cast<uint8_t>(std::clamp(rank, kLowestRank, kHighestRank));
    // The installed content packages ride in the record's game words, the low word first.
    const uint64_t content = GameMultiMenuHost().InstalledContent();
    info.gameWords[0] = static_cast<uint32_t>(content);
    info.gameWords[1] = static_cast<uint32_t>(content >> 32);
    // The player's id, which the session's voice names its talkers by.
    info.onlineId = profile.onlinePlayerId;
    const std::array<uint32_t, 2> rates = DropRates(profile);
    info.onlineWords[0] = rates[0];
    info.onlineWords[1] = rates[1];
}

void GGame::FillHostAnnouncement(MSessionInfo& info) const {
    // The same counters as a joiner presents, and the id the multiplayer main menu gave the
    // profile (the signed-in user's, or the local-network player's): a joiner lists them with the
    // session (its drop-rate filter and the host's card).
    const std::array<uint32_t, 2> rates = DropRates(profile);
    info.dropRateA = static_cast<int32_t>(rates[0]);
    info.dropRateB = static_cast<int32_t>(rates[1]);
    info.SetExtraValue(profile.onlinePlayerId);
}

namespace {

// A player of the scene's slot table who is there (not marked absent).
bool IsPresent(const PlayerRecord* record) {
    return record && record->used && record->present;
}

} // namespace

void CollectSessionSlots(const GameWorld& world, CSessionManager* manager) {
    if (!manager || world.session.Mode() != MMultiPlayer::kModeHost) return;
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        const PlayerRecord* record = world.players[static_cast<size_t>(slot)];
        if (IsPresent(record) && (!record->ready || manager->IsSlotConfirmed(slot))) slots.push_back(slot);
    }
    manager->CollectSceneSlots(std::move(slots));
}

void NoticeUnconfirmedPlayers(const GameWorld& world, CSessionManager* manager) {
    if (!manager || (world.session.Mode() != MMultiPlayer::kModeHost && !world.gameModeFlag)) return;
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        const PlayerRecord* record = world.players[static_cast<size_t>(slot)];
        if (IsPresent(record) && record->joined && !manager->IsSlotConfirmed(slot)) {
            manager->OnUnconfirmedPlayer();
            return;
        }
    }
}
