#pragma once
// What the multiplayer menus ask of the player's profile (above the screens): the names it shows,
// the online identity a menu entry copies into it, the rank and multiplayer points of the rank
// panel and the unlock counts of the achievements. The game object implements it and hands it to
// the multiplayer view; without one the menus show a player with nothing unlocked.
#include "core/String.h"
#include "screens/multiplayer/BrowserFilterSet.h"

#include <cstdint>
#include <vector>

class cMultiMenuHost {
public:
    virtual ~cMultiMenuHost() = default;

    virtual cString ProfileName() const = 0;
    virtual cString OnlineName() const = 0;
    virtual void SetOnlineName(const cString& name) = 0;
    // The online identity the session manager gave the local player.
    virtual void SetOnlineIdentity(uint64_t playerId, uint8_t flags, bool voicePrivilege) = 0;
    // The profile's rank entry (0 to 20; above 20 reads as the top rank).
    virtual int32_t Rank() = 0;
    // The sum of the multiplayer scores, and the sum the rank panel showed last (-1 never).
    virtual int32_t MultiplayerPoints() const = 0;
    virtual int32_t LastShownMultiplayerPoints() const = 0;
    virtual void SetLastShownMultiplayerPoints(int32_t points) = 0;
    // How often the profile unlocked an achievement (0 for a name it does not hold).
    virtual int32_t UnlockCount(const cString& name) const = 0;
    // The lobby's mission information: the mission's name is the map record's id text.
    virtual void SetMissionName(const cString& /*name*/) {}
    // The lobby's load check succeeded: the game loads the match's scene.
    virtual void StartMatch() {}
    // The content packages this game has installed: bit n - 1 for package n.
    virtual uint64_t InstalledContent() const { return 0; }
    // The session browser's accepted filters go into the profile ("SavedLobbyFilters").
    virtual void SaveLobbyFilters(const BrowserFilterSet& /*filters*/) {}
    // The saved filters: the three numbers and the flags (of any length); false without a profile.
    virtual bool SavedLobbyFilters(int32_t& /*playerCount*/, int32_t& /*freeSlots*/, int32_t& /*latency*/,
                                   std::vector<bool>& /*flags*/) const {
        return false;
    }
};
