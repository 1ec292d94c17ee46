#pragma once
// The voice of one radio message: a sound bank of the speaker's voice slot played as a sound of the
// sound system, or the message's streamed file on the music manager's dialog stream. While a voice
// plays the game's other sounds are lowered (the sound system's counted speech ducking): the duck
// is taken once when a voice starts and given back once when it ends, by Update or Stop, whichever
// sees the end first. The messages screen keeps one per message channel and polls it each frame.
//
// Copies share the sound handles; only one copy may end the speech (the screen keeps one).
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class RadioMessage;
class cSoundObject;
class cSoundResource;

class cMessageSpeech {
public:
    enum State : int32_t { kIdle = 0, kBankVoice = 1, kStreamVoice = 2 };
    // A bank voice that never reports its end is ended this long after its length.
    static constexpr float kBankVoiceGrace = 2.0f;

    cMessageSpeech();
    ~cMessageSpeech();
    cMessageSpeech(const cMessageSpeech& other);
    cMessageSpeech& operator=(const cMessageSpeech& other);
    // Starts the voice of the message in the speaker's voice slot, with the accompanying sound
    // (a radio noise) when one is given. A message without voice, without a bank in that slot or
    // with an empty stream path plays nothing.
    cMessageSpeech(const RadioMessage* message, int32_t whoSaysThat, cSoundResource* accompanying = nullptr);

    // Advances the state and answers it; kIdle: the speech has ended or never started.
    int32_t Update();
    // Ends the speech at once.
    void Stop();
    // Clamps v to 0..1 and sets the volume of the accompanying sound and of the voice.
    void SetVolume(float v);

    int32_t state = kIdle;
    cRefPtr<cSoundObject> voiceSound;
    cRefPtr<cSoundObject> extraSound;
    cString streamPath;
    // The world's simulated time at the start.
    float startTime = 0.0f;

private:
    // The duck is taken once per voice and given back once.
    void EndVoice();
    static void StopSound(cRefPtr<cSoundObject>& sound);
    static cRefPtr<cSoundObject> PlayWarningSound(cSoundResource* sound);
};
