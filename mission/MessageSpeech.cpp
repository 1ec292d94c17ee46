#include "mission/MessageSpeech.h"

#include "media/MusicChannel.h"
#include "media/MusicManager.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "media/SoundSystem.h"
#include "mission/RadioMessage.h"
#include "world/update/WorldClock.h"

#include <algorithm>

namespace {

float Now() {
    return GetWorldClock().worldTime;
}

void SetSpeechDucking(bool on) {
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->DuckForeground(on);
}

} // namespace

// Defined here, where the sound objects are complete.
cMessageSpeech::cMessageSpeech() = default;
cMessageSpeech::~cMessageSpeech() = default;
cMessageSpeech::cMessageSpeech(const cMessageSpeech& other) = default;
cMessageSpeech& cMessageSpeech::operator=(const cMessageSpeech& other) = default;

cRefPtr<cSoundObject> cMessageSpeech::PlayWarningSound(cSoundResource* sound) {
    cSoundSystem* system = cSoundSystem::Instance();
    if (!system || !sound) return {};
    // The radio traffic plays through the warnings' routing in the plain category.
    return system->Play(sound, system->FindCategory(cString("Normal")), system->FindSoundType(cString("Warnings")),
                        false);
}

cMessageSpeech::cMessageSpeech(const RadioMessage* message, int32_t whoSaysThat, cSoundResource* accompanying)
    : startTime(Now()) {
    if (!message || message->voiceState < 0) return;
    if (accompanying) extraSound = PlayWarningSound(accompanying);
    if (message->needsStream) {
        if (message->streamPath.Length() != 0) {
            streamPath = message->streamPath;
            if (cMusicManager* music = cMusicManager::Instance()) music->PlayDialogStream(streamPath);
            state = kStreamVoice;
        }
    } else if (whoSaysThat >= 0 && whoSaysThat < kVoiceSlotCount) {
        cSoundResource* bank = message->banks[static_cast<size_t>(whoSaysThat)].Get();
        if (bank) {
            voiceSound = PlayWarningSound(bank);
            state = kBankVoice;
        }
    }
    if (state != kIdle) SetSpeechDucking(true);
}

void cMessageSpeech::StopSound(cRefPtr<cSoundObject>& sound) {
    if (!sound) return;
    sound->Stop(true);
    sound.Reset();
}

void cMessageSpeech::EndVoice() {
    state = kIdle;
    SetSpeechDucking(false);
}

int32_t cMessageSpeech::Update() {
    if (state == kBankVoice) {
        const float length = voiceSound ? voiceSound->Params().duration : 0.0f;
        const bool finished = !voiceSound || voiceSound->IsFinished();
        if (finished || Now() - startTime > length + kBankVoiceGrace) {
            StopSound(voiceSound);
            StopSound(extraSound);
            EndVoice();
        }
    } else if (state == kStreamVoice) {
        const cMusicManager* music = cMusicManager::Instance();
        if (!music || !music->IsDialogActive()) EndVoice();
    }
    return state;
}

void cMessageSpeech::Stop() {
    const int32_t was = state;
    StopSound(extraSound);
    if (was == kBankVoice) StopSound(voiceSound);
    if (was == kStreamVoice)
        if (cMusicManager* music = cMusicManager::Instance(); music && music->IsDialogActive())
            music->EndDialogStream();
    if (was != kIdle) EndVoice();
}

void cMessageSpeech::SetVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (extraSound) extraSound->SetVolume(v);
    if (state == kBankVoice) {
        if (voiceSound) voiceSound->SetVolume(v);
        return;
    }
    cMusicManager* music = cMusicManager::Instance();
    if (!music) return;
    for (int32_t channel = 0; channel < 2; ++channel)
        if (cMusicChannel* playing = music->Channel(channel)) playing->SetStreamVolume(streamPath, v);
}
