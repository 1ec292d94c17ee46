#pragma once
// A streamed sound file played by the sound library: opened without blocking (an FFmpeg decoder
// thread reads the file through the library's file callbacks and decodes it to float samples
// while the game runs; the open state tells when it can play), and mixed by the library itself:
// each input channel reaches the two output speakers with levels set per channel, so one stream
// can hold several channel sets side by side and fade between them. The mix is queued on one
// OpenAL source.
//
// The stream is ready once its format is known and its first ten seconds are decoded (or all, when
// shorter); the decoder goes on in the background and the mix plays what it has. Its length is the
// file's own until decoding ends, then the decoded one. The decoded samples stay in memory for the
// stream's life (seeking and restarting are then exact); the game's streams are short.
#include "platform/sound/SoundCodes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class cSoundLibrary;

// The four file callbacks through which the library reads stream files.
struct sSoundFileCallbacks {
    SoundResult (*open)(const char* name, uint32_t* fileSize, void** handle) = nullptr;
    SoundResult (*close)(void* handle) = nullptr;
    SoundResult (*read)(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead) = nullptr;
    SoundResult (*seek)(void* handle, uint32_t position) = nullptr;
};

constexpr int32_t kOpenStateReady = 0;
constexpr int32_t kOpenStateLoading = 1;
constexpr int32_t kOpenStateError = 2;
constexpr int32_t kMaxStreamChannels = 64;

class cLayerStream {
public:
    ~cLayerStream();

    // 0 ready, 1 loading, 2 error.
    SoundResult GetOpenState(int32_t* state) const;
    SoundResult GetLength(uint32_t* length, uint32_t unit) const;
    SoundResult GetFormat(int32_t* channels, int32_t* rate) const;
    SoundResult Release();

    // Starts playing (paused: waits for SetPaused(false)).
    SoundResult Play(bool paused);
    SoundResult SetPaused(bool paused);
    SoundResult Stop();
    SoundResult IsPlaying(bool* playing);
    SoundResult GetPosition(uint32_t* position, uint32_t unit);
    SoundResult SetPosition(uint32_t position, uint32_t unit);
    // Levels of the input channels on one speaker: 0 front left, 1 front right, 2 front centre
    // (heard on both); other speakers are not rendered.
    SoundResult SetSpeakerLevels(int32_t speaker, const float* levels, int32_t count);

    // Mixes the next frames into out (stereo); used by the library's feeding and by tests.
    int32_t MixFrames(float* out, int32_t frames);

private:
    friend class cSoundLibrary;
    void Decode(sSoundFileCallbacks callbacks, std::string name);
    void Feed(double seconds);

    cSoundLibrary* library = nullptr;
    uint32_t mode = 0;
    std::thread decoder;
    std::atomic<int32_t> openState{kOpenStateLoading};
    std::atomic<bool> cancel{false};
    mutable std::mutex lock;
    // Frames in the file, all decoded or not: the file's own figure (0 when it has none) until
    // decoding is done, then the decoded count.
    int64_t LengthFrames() const;

    std::vector<float> samples; // interleaved, guarded by lock while decoding
    std::atomic<int64_t> decodedFrames{0};
    std::atomic<bool> decodeDone{false};
    // Set before the stream is ready.
    int32_t channels = 0;
    int32_t rate = 0;
    int64_t expectedFrames = 0;
    int64_t totalFrames = 0; // known once decoding is done
    // Playback.
    bool playing = false;
    bool paused = false;
    bool ended = false;
    int64_t cursor = 0;       // next frame to mix
    int64_t queuedFrames = 0; // frames handed to OpenAL and not yet played
    uint32_t source = 0;
    // What the library last gave the source from the master group (SoundLibrary.cpp).
    // The decoded bytes the library counts in its memory statistics.
    int64_t accountedBytes = 0;
    float sentGain = -1.0f;
    float sentPitch = -1.0f;
    uint32_t sentDspVersion = 0;
    std::vector<uint32_t> freeBuffers;
    std::vector<std::pair<uint32_t, int32_t>> queued; // buffer, frames
    float levels[3][kMaxStreamChannels] = {};
    std::vector<float> mixScratch;
};

} // namespace platform
