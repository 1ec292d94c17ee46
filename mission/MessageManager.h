#pragma once
// Minimal: it counts its loads and remembers whether the last one took the voice bank; the radio
// messages, their queue and the speech are not there yet.
//
// The radio message manager of a scene (the game's manager slot 14). The scene loads it once per
// warning bank it visits, each time inside that bank's file block.
#include <cstdint>

class MMessageManager {
public:
    MMessageManager() = default;
    virtual ~MMessageManager() = default;
    MMessageManager(const MMessageManager&) = delete;
    MMessageManager& operator=(const MMessageManager&) = delete;

    void Load(bool withVoiceBank) {
        ++loadCount;
        voiceBankLoaded = withVoiceBank;
    }
    int32_t LoadCount() const { return loadCount; }
    bool VoiceBankLoaded() const { return voiceBankLoaded; }

private:
    int32_t loadCount = 0;
    bool voiceBankLoaded = false;
};
