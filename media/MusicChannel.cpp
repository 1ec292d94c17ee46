#include "media/MusicChannel.h"

#include "core/DebugLog.h"
#include "media/MusicManager.h"

float cMusicChannel::GetVolume() const {
    return index == 0 ? manager->musicVolume : manager->speechVolume;
}

void cMusicChannel::Request(const cMusicRequest& request, cStreamChannelSetup* setup) {
    DebugPrintLine("New music requested %s at %d", request.fileName.CStr(), 0);
    pending = request;
    pendingSetup.Assign(setup);
    startPending = true;
}

void cMusicChannel::StartPending() {
    if (startPending) {
        DebugPrintLine("Start pending %s", pending.fileName.CStr());
        startPending = false;
        stream.Reset();
        stream.Attach(new cStreamAudio(pending.fileName, pendingSetup.Get()));
        stream->Open(pending.channelSet);
        currentSet = pending.channelSet;
        const int32_t set = pending.channelSet.Length() > 0 ? stream->setup->IndexOf(pending.channelSet) : 0;
        stream->SetChannelLevel(set, pending.level);
        pending.soundEffect.Reset();
        pendingSetup.Reset();
    } else if (stream && (stream->State() == cStreamAudio::kStop || stream->State() == cStreamAudio::kOver)) {
        DebugPrintLine("Restarting %s", stream->name.CStr());
        stream->Open(currentSet);
    } else {
        DebugPrintLine("StartPending - nothing to do");
    }
}

void cMusicChannel::SelectChannelSet(const cString& setName) {
    if (stream) stream->SelectChannelSet(setName);
    currentSet = setName;
}

void cMusicChannel::SetStreamVolume(const cString& name, float volume) {
    if (stream && stream->name.EqualsNoCaseStr(name))
        stream->SetVolume(GetVolume() * volume);
    else if (startPending && pending.fileName.EqualsNoCaseStr(name))
        pending.level = volume;
}
