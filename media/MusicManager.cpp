#include "media/MusicManager.h"

#include "core/DebugLog.h"
#include "core/math/MathHelpers.h"

#include <cmath>

cMusicManager::cMusicManager() {
    dialogSetup.Attach(new cStreamChannelSetup());
    dialogSetup->Read("sound/streamed_dialogs.def");
    channels[0] = std::make_unique<cMusicChannel>(this, 0);
    channels[1] = std::make_unique<cMusicChannel>(this, 1);
}

cMusicManager::~cMusicManager() {
    for (auto& channel : channels) {
        channel->ReleaseStream();
        channel.reset();
    }
    physical.Reset();
}

void cMusicManager::SetMusicEntry(const cMusicRequest& record, int32_t entryParty, int32_t level) {
    // Parties and levels come from scripts and messages: values outside the table are ignored.
    if (entryParty < 0 || entryParty >= kParties || level < 0 || level >= kLevels) return;
    const int32_t i = entryParty * kLevels + level;
    table[i] = record;
    setups[i].Reset();
    if (record.fileName.Length() == 0) return;
    cString defPath =
        record.fileName.Length() >= 4 ? record.fileName.Mid(0, record.fileName.Length() - 4) : record.fileName;
    defPath.Append(".def");
    setups[i].Attach(new cStreamChannelSetup());
    setups[i]->Read(defPath);
}

int32_t cMusicManager::RequestMusic(int32_t level) {
    if (level == currentLevel) return 0;
    if (level < 0 || level >= kLevels || party < 0 || party >= kParties) return 0;
    currentLevel = level;
    const int32_t i = party * kLevels + level;
    const cMusicRequest& record = table[i];
    if (record.fileName.Length() == 0) {
        DebugPrintLine("MUSIC NOT FOUND %d %d", party, level);
        return 1;
    }
    cMusicChannel* music = channels[0].get();
    if (music->stream && music->stream->name.EqualsNoCaseStr(record.fileName)) {
        music->SelectChannelSet(record.channelSet);
        return 1;
    }
    music->Request(record, setups[i].Get());
    return 1;
}

void cMusicManager::PlayDialogStream(const cString& fileName, float) {
    cMusicRequest request;
    request.fileName = fileName;
    channels[1]->Request(request, dialogSetup.Get());
}

void cMusicManager::EndDialogStream() {
    cMusicChannel* dialog = channels[1].get();
    if (!dialog->stream) return;
    DebugPrintLine("cMusicManager::EndDialogStream %s", dialog->stream->name.CStr());
    dialog->stream->RequestStop();
}

bool cMusicManager::IsDialogActive() const {
    const cMusicChannel* dialog = channels[1].get();
    const int32_t state = dialog->StreamState();
    return dialog->startPending || state == cStreamAudio::kStarting || state == cStreamAudio::kPlay;
}

void cMusicManager::SetPaused(bool value) {
    paused = value;
    for (auto& channel : channels)
        if (channel->stream) channel->stream->SetPaused(value);
}

void cMusicManager::SetChannelSuspended(int32_t channel, bool value) {
    if (channel < 0 || channel > 1) return;
    channels[channel]->suspended = value;
}

void cMusicManager::FadeTo(float target) {
    fadeTarget = target;
    fadeSpeed = std::fabs(fadeLevel - target) * 0.5f;
}

void cMusicManager::StopAll() {
    for (auto& channel : channels) {
        channel->ReleaseStream();
        channel->startPending = false;
        channel->pending.soundEffect.Reset();
        channel->pendingSetup.Reset();
    }
    physical.Reset();
    currentLevel = -1;
}

void cMusicManager::DrawDebug() const {
    int32_t y = 32;
    for (const auto& channel : channels)
        if (channel->stream) y = channel->stream->DrawDebug(400, y);
}

void cMusicManager::Update(float dt) {
    ApproachFloat(fadeLevel, fadeTarget, fadeSpeed * dt);
    for (auto& channel : channels) {
        if (!channel->stream) continue;
        channel->stream->SetVolume(channel->GetVolume() * fadeLevel);
        channel->stream->Update(dt);
    }
    if (paused) return;
    int32_t candidate = -1;
    for (int32_t i = 0; i < 2; ++i) {
        cMusicChannel* channel = channels[i].get();
        const int32_t state = channel->StreamState();
        if (channel->suspended && (state == cStreamAudio::kStarting || state == cStreamAudio::kPlay))
            channel->stream->RequestFadeOutStop();
        if (state == cStreamAudio::kOver) {
            if (musicOverCallback) musicOverCallback(channel->stream->name);
            channel->ReleaseStream();
        }
        if (!channel->suspended && (channel->stream || channel->startPending)) candidate = i;
    }
    if (candidate >= 0) {
        cMusicChannel* channel = channels[candidate].get();
        if (!channel->startPending && (!channel->stream || channel->stream.Get() == physical.Get())) return;
        if (physical) {
            DebugPrintLine("Fade out current physical ch %s", physical->name.CStr());
            physical->RequestFadeOutStop();
            const int32_t state = physical->State();
            if (state == cStreamAudio::kStarting || state == cStreamAudio::kPlay) return;
        }
        DebugPrintLine("Copying logical ch %d to physical ch %d", candidate, 0);
        channel->StartPending();
        physical = channel->stream;
        return;
    }
    if (physical) {
        const int32_t state = physical->State();
        if (state == cStreamAudio::kStarting || state == cStreamAudio::kPlay) {
            DebugPrintLine("Stopping phys ch without logical ch %s", physical->name.CStr());
            physical->RequestStop();
        } else {
            physical.Reset();
        }
    }
}
