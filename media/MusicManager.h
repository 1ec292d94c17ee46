#pragma once
// The music and streamed speech. Music is chosen by level (calm, tension, action ...) from a table
// per party; speech streams are requested by file name. Both play on two logical channels, music
// (0) and dialog (1), that compete for one physical output: only one stream sounds at a time, the
// dialog wins, and the loser fades out for a second before the winner starts. Music faded out for
// a dialog resumes afterwards a second before where it stopped. A master fade scales both.
#include "core/RegisteredSingleton.h"
#include "media/MusicChannel.h"

#include <cstdint>
#include <functional>
#include <memory>

class cMusicManager : public cRegisteredSingleton<cMusicManager> {
public:
    static constexpr int32_t kParties = 2;
    static constexpr int32_t kLevels = 9;

    cMusicManager();
    ~cMusicManager() override;

    virtual void Update(float dt);

    void SetMusicEntry(const cMusicRequest& record, int32_t party, int32_t level);
    // 0 when the level is the current one; values outside the table are ignored.
    int32_t RequestMusic(int32_t level);
    void PlayDialogStream(const cString& fileName, float unused = 0.0f);
    void EndDialogStream();
    bool IsDialogActive() const;
    void SetPaused(bool value);
    void SetChannelSuspended(int32_t channel, bool value);
    void FadeTo(float target);
    void StopAll();
    void DrawDebug() const;
    cMusicChannel* Channel(int32_t index) const { return channels[index].get(); }
    cStreamAudio* Physical() const { return physical.Get(); }
    const cMusicRequest& Entry(int32_t party, int32_t level) const { return table[party * kLevels + level]; }

    // The music and speech volumes, 0..1.
    float musicVolume = 1.0f;
    float speechVolume = 1.0f;
    int32_t currentLevel = -1;
    int32_t party = 0;
    bool paused = false;
    float fadeLevel = 1.0f;
    float fadeTarget = 1.0f;
    float fadeSpeed = 0.0f;
    // Told the name of a stream that played to its end.
    std::function<void(const cString&)> musicOverCallback;

private:
    cRefPtr<cStreamAudio> physical;
    std::unique_ptr<cMusicChannel> channels[2];
    cMusicRequest table[kParties * kLevels];
    cRefPtr<cStreamChannelSetup> setups[kParties * kLevels];
    cRefPtr<cStreamChannelSetup> dialogSetup;
};
