#pragma once
// The game's side of the libraries' catalogue: the profile's unlocks, award counts, nose-art
// choices and difficulty, and the local player's side. One serves the process.
#include "screens/frontend/LibraryHost.h"

class cGameLibraryHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString& names) const override;
    int32_t NoseArtChoice(int32_t side) const override;
    // The party of the local player's record: any party but 0 is the Japanese side.
    int32_t LocalPlayerSide() const override;
    // The profile's count of the award code.
    int32_t AchievementCount(const cString& name) const override;
    void SetNoseArtChoice(int32_t side, int32_t id) override;
    int32_t Difficulty() const override;
    // Both the difficulty and the selected difficulty of the profile.
    void SetDifficulty(int32_t difficulty) override;
};

cGameLibraryHost& GameLibraryHost();
