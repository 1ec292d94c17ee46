#pragma once
// What the libraries' catalogue and screen ask of the player's profile and the session (both above
// the screens): whether names are unlocked, how often an achievement was achieved, the profile's
// nose-art choices and difficulty, and the local player's side. The game implements it and hands
// it to the libraries screen.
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
    // How often the profile counts the achievement as achieved (0 never).
    virtual int32_t AchievementCount(const cString& /*name*/) const { return 0; }
    // The profile's nose-art choice for a side becomes the nose art's id.
    virtual void SetNoseArtChoice(int32_t /*side*/, int32_t /*id*/) {}
    // The profile's difficulty (0 easy, 1 normal, 2 hard); setting it sets both of its values.
    virtual int32_t Difficulty() const { return 1; }
    virtual void SetDifficulty(int32_t /*difficulty*/) {}
};
