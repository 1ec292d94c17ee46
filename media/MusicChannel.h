#pragma once
// A logical channel of the music manager (music or dialog): its current stream, the set selected
// on it and a pending request that starts when the channel gets the output.
#include "core/RefCounted.h"
#include "media/MusicRequest.h"
#include "media/StreamAudio.h"

class cMusicManager;

class cMusicChannel {
public:
    cMusicChannel(cMusicManager* manager, int32_t index) : manager(manager), index(index) {}
    virtual ~cMusicChannel() = default;

    // The music volume for the music channel, the speech volume for the dialog channel.
    virtual float GetVolume() const;
    void Request(const cMusicRequest& request, cStreamChannelSetup* setup);
    void StartPending();
    void SelectChannelSet(const cString& setName);
    void SetStreamVolume(const cString& name, float volume);
    void ReleaseStream() { stream.Reset(); }
    int32_t StreamState() const { return stream ? stream->State() : -1; }

    cRefPtr<cStreamAudio> stream;
    cString currentSet;
    cMusicRequest pending;
    cRefPtr<cStreamChannelSetup> pendingSetup;
    bool startPending = false;
    bool suspended = false;

private:
    cMusicManager* manager;
    int32_t index;
};
