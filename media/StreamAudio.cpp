#include "media/StreamAudio.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "media/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <thread>

using namespace platform;

namespace {

const char* const kStateNames[] = {"STOP", "STARTING", "PLAY", "OVER"};

} // namespace

cSoundLibrary* cStreamAudio::Library() {
    cSoundSystem* system = cSoundSystem::Instance();
    return system ? system->Library() : nullptr;
}

cStreamAudio::cStreamAudio(const cString& streamName, cStreamChannelSetup* given) : name(streamName), path(streamName) {
    if (cFileSystem* files = GetFileSystem()) files->FindFile(path);
    if (given) {
        setup.Assign(given);
    } else {
        setup.Attach(new cStreamChannelSetup());
        cString defPath = path.Length() >= 4 ? path.Mid(0, path.Length() - 4) : path;
        defPath.Append(".def");
        setup->Read(defPath);
    }
    faders.resize(setup->sets.size());
}

cStreamAudio::~cStreamAudio() {
    DebugPrintLine("cStreamAudio::~cStreamAudio() %s", name.CStr());
    Stop();
    faders.clear();
}

int32_t cStreamAudio::Open(const cString& setName) {
    const int32_t chosen = setName.Length() > 0 ? setup->IndexOf(setName) : -1;
    for (size_t i = 0; i < faders.size(); ++i) {
        const float level = chosen < 0 || static_cast<int32_t>(i) == chosen ? 1.0f : 0.0f;
        faders[i].target = faders[i].current = level;
    }
    if (state == kStarting || state == kPlay) return state;
    // A stream that is over still holds its sound: let it go before opening again.
    if (state == kOver) Stop();
    state = kStarting;
    topause = tostop = fadeOut = fadeIn = false;
    fadeLevel = 1.0f;
    if (savedPosition != 0) {
        fadeIn = true;
        fadeLevel = 0.0f;
    }
    cSoundLibrary* library = Library();
    if (!library) return FMOD_ERR_INVALID_HANDLE;
    uint32_t mode = FMOD_NONBLOCKING | FMOD_SOFTWARE | FMOD_CREATESTREAM;
    if (setup->loop) mode |= FMOD_LOOP_NORMAL;
    const SoundResult result = library->CreateStream(path.CStr(), mode, &sound);
    if (result == FMOD_ERR_MEMORY) cSoundSystem::Instance()->GetMemoryStats("Out of sounjd memory:");
    length = 0;
    return result;
}

void cStreamAudio::Stop() {
    if (!Library()) sound = nullptr;
    if (state == kStarting) {
        // Waits for the open to end: the caller blocks for as long as the decoder needs.
        while (CheckOpen() == kOpenStateLoading)
            std::this_thread::yield();
        if (state == kStop) return; // the failed open stopped the stream
        if (state == kStarting) state = kPlay;
    }
    if (state == kPlay) {
        DebugPrintLine("Stream %s stops FMOD streaming", name.CStr());
        uint32_t position = 0;
        if (sound && hasChannel) sound->GetPosition(&position, FMOD_TIMEUNIT_MS);
        DebugPrintLine("Raw savedpos %u", position);
        savedPosition = position < 1000 || position > length ? 0 : position - 1000;
        DebugPrintLine("New savedpos %u", savedPosition);
    } else {
        DebugPrintLine("Stream '%s' already stopped", name.CStr());
    }
    // Without the library (the sound system ended first) its streams are already gone.
    if (sound && Library()) {
        sound->Stop();
        sound->Release();
    }
    sound = nullptr;
    hasChannel = false;
    state = kStop;
    topause = tostop = fadeOut = fadeIn = false;
    fadeLevel = 1.0f;
}

void cStreamAudio::RequestStop() {
    DebugPrintLine("Stream TOSTOP:%s", name.CStr());
    tostop = true;
}

void cStreamAudio::RequestFadeOutStop() {
    if (state != kStarting && state != kPlay) return;
    fadeOut = true;
    fadeIn = false;
}

void cStreamAudio::RequestFadeIn() {
    if (state > kPlay || fadeOut) return;
    fadeIn = true;
    fadeLevel = 0.0f;
}

void cStreamAudio::SetPaused(bool value) {
    if (value != topause && (state == kStarting || state == kPlay)) topause = value;
}

int32_t cStreamAudio::SelectChannelSet(const cString& setName) {
    const int32_t index = setup->IndexOf(setName);
    for (size_t i = 0; i < faders.size(); ++i) {
        faders[i].target = static_cast<int32_t>(i) == index ? 1.0f : 0.0f;
        faders[i].speed = std::fabs(faders[i].current - faders[i].target) / 3.0f;
    }
    return index;
}

void cStreamAudio::SetChannelLevel(int32_t set, float level) {
    if (set < 0 || set >= static_cast<int32_t>(faders.size())) return;
    faders[static_cast<size_t>(set)].target = faders[static_cast<size_t>(set)].current = level;
}

int32_t cStreamAudio::CheckOpen() {
    if (!sound) return kOpenStateError;
    int32_t openState = kOpenStateError;
    sound->GetOpenState(&openState);
    if (openState == kOpenStateError) {
        sound->Release();
        sound = nullptr;
        DebugPrintLine("Stream open error:%s", path.CStr());
        Stop();
        return kOpenStateError;
    }
    return openState;
}

void cStreamAudio::OnReady() {
    DebugPrintLine("Stream OnReady %s", name.CStr());
    if (sound->Play(true) == FMOD_OK) hasChannel = true;
    int32_t channels = 0;
    sound->GetFormat(&channels, nullptr);
    if (savedPosition != 0) {
        DebugPrintLine("Stream '%s' restarted at pos:%u", name.CStr(), savedPosition);
        sound->SetPosition(savedPosition, FMOD_TIMEUNIT_MS);
        savedPosition = 0;
    }
}

void cStreamAudio::ApplyLevels(float dt) {
    for (sFader& fader : faders) {
        if (fader.speed != 0.0f) {
            const float step = fader.speed * dt;
            if (std::fabs(fader.target - fader.current) <= step) {
                fader.current = fader.target;
                fader.speed = 0.0f;
            } else {
                fader.current += fader.current < fader.target ? step : -step;
            }
        }
        if (fader.current == fader.target) fader.speed = 0.0f;
    }
    const cSoundSystem* system = cSoundSystem::Instance();
    const float global = !system ? 1.0f : system->IsMuted() ? 0.0f : system->MasterVolume() * system->sceneFade;
    for (auto& vector : levelVectors)
        std::fill(std::begin(vector), std::end(vector), 0.0f);
    for (size_t s = 0; s < setup->sets.size() && s < faders.size(); ++s) {
        const cStreamChannelSetup::sSet& set = setup->sets[s];
        const float g = faders[s].current * fadeLevel * volume * setup->volume * global;
        const int32_t first = set.firstChannel;
        if (set.kind == cStreamChannelSetup::kMono) {
            levelVectors[0][first] = levelVectors[1][first] = levelVectors[2][first] = g;
        } else if (set.kind == cStreamChannelSetup::kStereo) {
            levelVectors[0][first] = g;
            levelVectors[1][first + 1] = g;
            levelVectors[2][first] = levelVectors[2][first + 1] = g;
        } else {
            for (int32_t c = first; c < first + set.channelCount; ++c)
                levelVectors[0][c] = levelVectors[1][c] = levelVectors[2][c] = g;
        }
    }
    if (state != kPlay || !hasChannel || !sound) return;
    const int32_t count = setup->totalChannels;
    const int32_t layout = system ? system->GetSpeakerLayout() : 2;
    static const float kSilent[cStreamChannelSetup::kMaxChannels] = {};
    switch (layout) {
    case 1:
        sound->SetSpeakerLevels(0, levelVectors[2], count);
        sound->SetSpeakerLevels(1, kSilent, count);
        break;
    case 2:
        sound->SetSpeakerLevels(0, levelVectors[0], count);
        sound->SetSpeakerLevels(1, levelVectors[1], count);
        break;
    case 4:
        sound->SetSpeakerLevels(0, kSilent, count);
        sound->SetSpeakerLevels(1, kSilent, count);
        sound->SetSpeakerLevels(2, levelVectors[2], count);
        break;
    default:
        for (int32_t speaker = 2; speaker <= 5; ++speaker)
            sound->SetSpeakerLevels(speaker, kSilent, 6);
        sound->SetSpeakerLevels(0, levelVectors[0], count);
        sound->SetSpeakerLevels(1, levelVectors[1], count);
        break;
    }
}

void cStreamAudio::Update(float dt) {
    ApplyLevels(dt);
    if (fadeOut) {
        if (fadeLevel <= 0.0f) {
            fadeOut = false;
            tostop = true;
        } else {
            fadeLevel = std::max(0.0f, fadeLevel - dt);
        }
    } else if (fadeIn) {
        if (fadeLevel >= 1.0f) {
            fadeIn = false;
        } else {
            fadeLevel = std::min(1.0f, fadeLevel + 0.3f * dt);
        }
    }
    if (state == kStarting) {
        if (CheckOpen() != kOpenStateReady) return;
        DebugPrintLine("Stream %s Starting tostop=%d topause=%d", name.CStr(), tostop, topause);
        state = kPlay;
        sound->GetLength(&length, FMOD_TIMEUNIT_MS);
        if (tostop) {
            DebugPrintLine("cStreamAudio::Update() STARTING state accepts stop request %s", name.CStr());
            Stop();
            return;
        }
        OnReady();
        ApplyLevels(0.0f);
        sound->SetPaused(topause);
    } else if (state == kPlay) {
        CheckOpen();
        if (state != kPlay || !sound) return;
        sound->SetPaused(topause);
        bool playing = true;
        sound->IsPlaying(&playing);
        if (!setup->loop && !playing) {
            state = kOver;
            DebugPrintLine("Stream '%s' Over", name.CStr());
        } else if (tostop) {
            DebugPrintLine("cStreamAudio::Update() NORMAL state accepts stop request %s", name.CStr());
            Stop();
        }
    }
}

int32_t cStreamAudio::DrawDebug(int32_t, int32_t y) const {
    if (state != kPlay) return y;
    uint32_t position = 0;
    if (sound && hasChannel) sound->GetPosition(&position, FMOD_TIMEUNIT_MS);
    DebugPrintLine("%s st:%s pos:%.2f", name.CStr(), kStateNames[state],
                   static_cast<double>(std::max(savedPosition, position)) / 1000.0);
    y += 12;
    for (size_t s = 0; s < setup->sets.size() && s < faders.size(); ++s) {
        DebugPrintLine("%s(%s) vol:%.2f", setup->sets[s].name.CStr(),
                       cStreamChannelSetup::KindName(setup->sets[s].kind), static_cast<double>(faders[s].current));
        y += 12;
    }
    return y;
}
