#pragma once
// What the libraries' catalogue asks of the player's profile and the session (both above the
// screens): whether names are unlocked, the profile's nose-art choices and the local player's
// side. The game implements it and hands it to the libraries screen.
#include "core/String.h"

#include <cstdint>

class cLibraryHost {
public:
    virtual ~cLibraryHost() = default;

    // True as soon as one name of the blank- or comma-separated list is unlocked in the profile.
    virtual bool IsAnyUnlocked(const cString& names) const = 0;
    // The profile's nose-art choice for a side (0 American, 1 Japanese).
    virtual int32_t NoseArtChoice(int32_t side) const = 0;
    // The local player's side flag (1 Japanese).
    virtual int32_t LocalPlayerSide() const = 0;
};
