#include "platform/voice/OpenAlVoicePlayback.h"

#include "platform/voice/VoiceFormat.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

namespace {
// More than this many frames waiting means the talker's sound runs behind: the oldest wait is
// cut rather than letting the delay grow.
constexpr int32_t kMaxQueuedBuffers = 32;
}  // namespace

std::unique_ptr<cOpenAlVoicePlayback> cOpenAlVoicePlayback::Create() {
    if (!alcGetCurrentContext()) return nullptr;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return std::unique_ptr<cOpenAlVoicePlayback>(new cOpenAlVoicePlayback(source));
}

cOpenAlVoicePlayback::~cOpenAlVoicePlayback() {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    if (!allBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(allBuffers.size()), allBuffers.data());
}

void cOpenAlVoicePlayback::Queue(const int16_t* samples, int32_t count) {
    if (!samples || count <= 0) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        freeBuffers.push_back(buffer);
    }
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued >= kMaxQueuedBuffers) return;
    ALuint buffer = 0;
    if (!freeBuffers.empty()) {
        buffer = freeBuffers.back();
        freeBuffers.pop_back();
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return;
        allBuffers.push_back(buffer);
    }
    alBufferData(buffer, AL_FORMAT_MONO16, samples, count * static_cast<ALsizei>(sizeof(int16_t)), kVoiceSampleRate);
    alSourceQueueBuffers(source, 1, &buffer);
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source);
}

void cOpenAlVoicePlayback::SetVolume(float volume) {
    alSourcef(source, AL_GAIN, volume < 0.0f ? 0.0f : volume);
}

}  // namespace platform
