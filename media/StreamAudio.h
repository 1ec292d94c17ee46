#pragma once
// One long sound file (music, speech) played from disk through a stream of the sound library. The
// file may hold several channel sets side by side; the stream mixes them to the speakers itself
// with one fader per set, so it can cross-fade between sets without restarting. It opens without
// blocking, can fade out before it stops, remembers where it stopped, and on its next start
// resumes one second before that point with a fade in.
//
// States: 0 STOP, 1 STARTING (opening), 2 PLAY, 3 OVER (the file ended, not looping).
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/StreamChannelSetup.h"
#include "platform/sound/SoundLibrary.h"

#include <cstdint>
#include <vector>

class cStreamAudio : public cRefCounted {
public:
    enum eState { kStop = 0, kStarting = 1, kPlay = 2, kOver = 3 };

    // Without a setup, the setup is read from the ".def" beside the file.
    cStreamAudio(const cString& name, cStreamChannelSetup* setup);
    ~cStreamAudio() override;

    // Returns 1 or 2 when already starting or playing, else the stream creation's result.
    int32_t Open(const cString& setName);
    void Update(float dt);
    void Stop();
    void RequestStop();
    void RequestFadeOutStop();
    void RequestFadeIn();
    void SetPaused(bool value);
    void SetVolume(float value) { volume = value; }
    cString GetName() const { return name; }
    int32_t SelectChannelSet(const cString& setName);
    void SetChannelLevel(int32_t set, float level);
    int32_t DrawDebug(int32_t x, int32_t y) const;
    int32_t State() const { return state; }
    // The level vectors sent at the last mix: left, right and centre per input channel.
    const float* Levels(int32_t speaker) const { return levelVectors[speaker]; }

    struct sFader {
        float target = 0.0f;
        float current = 0.0f;
        float speed = 0.0f;
    };

    bool topause = false;
    bool tostop = false;
    bool fadeOut = false;
    bool fadeIn = false;
    float fadeLevel = 1.0f;
    float volume = 1.0f;
    uint32_t savedPosition = 0;
    uint32_t length = 0;
    int32_t state = kStop;
    cString name;
    cString path;
    cRefPtr<cStreamChannelSetup> setup;
    platform::cLayerStream* sound = nullptr;
    bool hasChannel = false;
    std::vector<sFader> faders;

private:
    int32_t CheckOpen();
    void OnReady();
    void ApplyLevels(float dt);
    static platform::cSoundLibrary* Library();

    float levelVectors[3][cStreamChannelSetup::kMaxChannels] = {};
};
