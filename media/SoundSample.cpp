#include "media/SoundSample.h"

#include "media/SoundBank.h"
#include "media/SoundSystem.h"

using namespace platform;

cSoundLibrary* cSoundSample::Library() {
    cSoundSystem* system = cSoundSystem::Instance();
    return system ? system->Library() : nullptr;
}

cSoundSample::~cSoundSample() {
    if (channel == kNoChannel) return;
    if (cSoundLibrary* library = Library()) library->ChannelStop(channel);
}

void cSoundSample::Start() {
    cSoundLibrary* library = Library();
    if (!library || !resource->HasSample()) return;
    ChannelId made = kNoChannel;
    const SoundResult result = library->PlaySound(resource->bank->sample, true, &made);
    if (result == FMOD_ERR_MEMORY) cSoundSystem::Instance()->GetMemoryStats("Out of sounjd memory:");
    if (made == kNoChannel) return;
    channel = made;
    if (!Params().loop) library->ChannelSetLoopCount(channel, 0);
    const float all[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    library->ChannelSetSpeakerMix(channel, all);
}

void cSoundSample::Update(float dt, const cSoundListeners&) {
    if (stopped) return;
    StepFadeAndPause(dt);
    if (channel == kNoChannel) Start();
    ++ticks;
    cSoundLibrary* library = Library();
    sLayerChannel* record = Record(library);
    if (refresh && channel != kNoChannel) SendRefresh(record, 1.0f);
    SendPauseAndVirtual(library, record);
}

void cSoundSample::Stop(bool immediate) {
    stopRequested = true;
    cSoundLibrary* library = Library();
    if (channel != kNoChannel && library) {
        if (IsReal() && !immediate) {
            if (Params().stopAtLoopEnd) {
                // The current pass plays out.
                library->ChannelSetLoopCount(channel, 0);
                return;
            }
            if (Params().stopAtSampleEnd) {
                library->ChannelSetLoopCount(channel, 0);
                const uint32_t last = resource->bank->length > 0 ? resource->bank->length - 1 : 0;
                library->ChannelSetLoopPoints(channel, 0, FMOD_TIMEUNIT_PCM, last, FMOD_TIMEUNIT_PCM);
                return;
            }
        }
        library->ChannelStop(channel);
    }
    stopped = true;
}

bool cSoundSample::RefreshState() {
    if (stopped) {
        ended = true;
        return true;
    }
    if (channel == kNoChannel) {
        ended = false;
        return false;
    }
    bool playing = false;
    cSoundLibrary* library = Library();
    const SoundResult result = library ? library->ChannelIsPlaying(channel, &playing) : FMOD_ERR_INVALID_HANDLE;
    ended = (result == FMOD_ERR_INVALID_HANDLE || result == FMOD_ERR_CHANNEL_STOLEN) ? true : !playing;
    return ended;
}

bool cSoundSample::EndFrame() {
    // RefreshState, IsFinished and IsReal on one look-up of the channel.
    if (stopRequested || stopped || channel == kNoChannel) return cSoundObject::EndFrame();
    cSoundLibrary* library = Library();
    const sLayerChannel* record = Record(library);
    bool playing = false;
    ended = !record || library->ChannelIsPlaying(channel, &playing) != FMOD_OK || !playing;
    if (ended) return true;
    return record->IsVirtual() && !persistent && ticks > 5;
}

bool cSoundSample::IsFinished() {
    if (stopRequested) RefreshState();
    if (channel != kNoChannel) return stopped || ended;
    return stopRequested;
}

bool cSoundSample::IsReal() {
    cSoundLibrary* library = Library();
    if (channel == kNoChannel || !library) return false;
    bool isVirtualChannel = true;
    if (library->ChannelIsVirtual(channel, &isVirtualChannel) != FMOD_OK) return false;
    return !isVirtualChannel;
}

float cSoundSample::GetAudibility() {
    float audibility = 0.0f;
    if (cSoundLibrary* library = Library()) library->ChannelGetAudibility(channel, &audibility);
    return audibility;
}

float cSoundSample::GetPlayFraction() {
    cSoundLibrary* library = Library();
    if (channel == kNoChannel || !library || !resource->bank || resource->bank->length == 0) return 0.0f;
    uint32_t position = 0;
    library->ChannelGetPosition(channel, &position, FMOD_TIMEUNIT_PCM);
    return static_cast<float>(position) / static_cast<float>(resource->bank->length);
}
