#pragma once
// The game's side of the libraries' catalogue: the profile's unlocks and nose-art choices and the
// local player's side. One serves the process.
#include "screens/frontend/LibraryHost.h"

class cGameLibraryHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString& names) const override;
    int32_t NoseArtChoice(int32_t side) const override;
    // The party of the local player's record: any party but 0 is the Japanese side.
    int32_t LocalPlayerSide() const override;
};

cGameLibraryHost& GameLibraryHost();
