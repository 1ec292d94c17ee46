#pragma once
// The game object's side of the multiplayer menus: the active profile's names, online identity,
// rank, multiplayer points, unlocks, installed content and the session browser's saved filters. The points shown last
// are the rewards screen's, so that the two rank bars agree. One serves the process.
#include "screens/multiplayer/MultiMenuHost.h"

class cGameMultiMenuHost : public cMultiMenuHost {
public:
    cString ProfileName() const override;
    cString OnlineName() const override;
    void SetOnlineName(const cString& name) override;
    void SetOnlineIdentity(uint64_t playerId, uint8_t flags, bool voicePrivilege) override;
    int32_t Rank() override;
    int32_t MultiplayerPoints() const override;
    int32_t LastShownMultiplayerPoints() const override;
    void SetLastShownMultiplayerPoints(int32_t points) override;
    int32_t UnlockCount(const cString& name) const override;
    void SetMissionName(const cString& name) override;
    void StartMatch() override;
    // The mounted content packages, each by the number after the last "_" of its name.
    uint64_t InstalledContent() const override;
    void SaveLobbyFilters(const BrowserFilterSet& filters) override;
    bool SavedLobbyFilters(int32_t& playerCount, int32_t& freeSlots, int32_t& latency,
                           std::vector<bool>& flags) const override;
};

cGameMultiMenuHost& GameMultiMenuHost();
