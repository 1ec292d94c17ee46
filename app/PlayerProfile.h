#pragma once
// Minimal: the player's name, online name, storage name and difficulty name; it lacks the
// profile's records, unlocks and saving.
//
// The player profile held by the game object.
#include "core/String.h"

class MPlayerProfile {
public:
    MPlayerProfile() = default;

    // The name the online service gives the signed-in player.
    void SetOnlineName(const cString& name) { onlineName = name; }
    void SetName(const cString& text) { name = text; }
    // The difficulty by its name (the command line's "diff:").
    void SetDifficulty(const cString& difficultyName) { difficulty = difficultyName; }
    const cString& Difficulty() const { return difficulty; }

    // The name under which the save container keeps this profile's files; empty until the profile
    // is created or loaded.
    void SetStorageName(const cString& text) { storageName = text; }
    const cString& StorageName() const { return storageName; }
    bool HasStorageName() const { return storageName.Length() > 0; }

    const cString& OnlineName() const { return onlineName; }
    const cString& Name() const { return name; }

private:
    cString onlineName;
    cString name;
    cString difficulty;
    cString storageName;
};
