#pragma once
// The three objective sounds (new, completed, failed) that the gameplay tuning names, and the
// one-second spacing between two of them: a second objective sound within a second of game time
// after the last one that played is dropped. Each scene's objective lists have their own, so the
// spacing starts afresh with the scene's game time.
#include "core/String.h"
#include "media/SoundResource.h"

#include <array>
#include <cstdint>

class MObjectiveSounds {
public:
    static constexpr int32_t kNew = 0;
    static constexpr int32_t kCompleted = 1;
    static constexpr int32_t kFailed = 2;
    static constexpr int32_t kCount = 3;

    // Names the sound of the slot (0..2; others are ignored); the definition is looked up in the
    // sound library when there is one, else at the first play.
    void SetSound(int32_t index, const cString& name);
    cString SoundName(int32_t index) const;

    // Plays the slot's sound when the game time is more than a second after the last one. A slot
    // without a sound plays nothing and leaves the time of the last sound alone. True when the
    // sound started (or would have, without a sound system).
    bool Play(int32_t index, float gameTime);
    float Last() const { return last; }
    // How many times the slot's sound started.
    int32_t Plays(int32_t index) const;

private:
    std::array<cString, kCount> names;
    std::array<cRefPtr<cSoundResource>, kCount> sounds;
    std::array<int32_t, kCount> plays{};
    float last = 0.0f;
};
