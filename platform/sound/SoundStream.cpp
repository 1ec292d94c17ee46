#include "platform/sound/SoundStream.h"

#include "platform/sound/SoundLibrary.h"

#include <AL/al.h>
#include <AL/alext.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr int32_t kIoBufferSize = 32768;
constexpr int32_t kMixBlock = 2048;
// Seconds decoded before the stream reports ready: a lead the decoder keeps over the mix even
// when it is held up for a while.
constexpr int64_t kReadySeconds = 10;
// Room reserved up front for the decoded samples at most (a file may claim any length).
constexpr int64_t kMaxReserve = int64_t{1} << 24;

struct sIoState {
    sSoundFileCallbacks callbacks;
    void* handle = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
};

template <int N> void MixRun(const float* in, float* out, int32_t frames, const float* left, const float* right) {
    for (int32_t f = 0; f < frames; ++f, in += N, out += 2) {
        float l = 0.0f, r = 0.0f;
        for (int c = 0; c < N; ++c) {
            l += in[c] * left[c];
            r += in[c] * right[c];
        }
        out[0] = l;
        out[1] = r;
    }
}

void MixRunAny(const float* in, float* out, int32_t frames, int32_t channels, const float* left, const float* right) {
    for (int32_t f = 0; f < frames; ++f, in += channels, out += 2) {
        float l = 0.0f, r = 0.0f;
        for (int32_t c = 0; c < channels; ++c) {
            l += in[c] * left[c];
            r += in[c] * right[c];
        }
        out[0] = l;
        out[1] = r;
    }
}

int ReadPacket(void* opaque, uint8_t* buffer, int size) {
    auto* io = static_cast<sIoState*>(opaque);
    uint32_t got = 0;
    io->callbacks.read(io->handle, buffer, static_cast<uint32_t>(size), &got);
    io->position += got;
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t SeekPacket(void* opaque, int64_t offset, int whence) {
    auto* io = static_cast<sIoState*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return io->size;
    int64_t target = offset;
    if (whence == SEEK_CUR) target = io->position + offset;
    if (whence == SEEK_END) target = io->size + offset;
    if (target < 0 || target > io->size) return -1;
    if (io->callbacks.seek(io->handle, static_cast<uint32_t>(target)) != FMOD_OK) return -1;
    io->position = static_cast<uint32_t>(target);
    return target;
}

} // namespace

cLayerStream::~cLayerStream() {
    cancel = true;
    if (decoder.joinable()) decoder.join();
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    for (const auto& [buffer, frames] : queued)
        freeBuffers.push_back(buffer);
    if (!freeBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers.size()), freeBuffers.data());
}

void cLayerStream::Decode(sSoundFileCallbacks callbacks, std::string name) {
    sIoState io;
    io.callbacks = callbacks;
    if (!callbacks.open || callbacks.open(name.c_str(), &io.size, &io.handle) != FMOD_OK) {
        openState = kOpenStateError;
        return;
    }
    AVFormatContext* format = avformat_alloc_context();
    auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    AVIOContext* avio = avio_alloc_context(ioBuffer, kIoBufferSize, 0, &io, ReadPacket, nullptr, SeekPacket);
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = false;
    std::vector<float> chunk;
    int64_t decoded = 0;
    format->pb = avio;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0 &&
        avformat_find_stream_info(format, nullptr) >= 0) {
        const AVCodec* decoderCodec = nullptr;
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoderCodec, 0);
        if (index >= 0 && decoderCodec) {
            codec = avcodec_alloc_context3(decoderCodec);
            if (codec && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0 &&
                avcodec_open2(codec, decoderCodec, nullptr) == 0) {
                const int32_t count = codec->ch_layout.nb_channels;
                if (count >= 1 && count <= kMaxStreamChannels && codec->sample_rate > 0 &&
                    swr_alloc_set_opts2(&resampler, &codec->ch_layout, AV_SAMPLE_FMT_FLT, codec->sample_rate,
                                        &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0, nullptr) == 0 &&
                    swr_init(resampler) == 0) {
                    ok = true;
                    channels = count;
                    rate = codec->sample_rate;
                    // The file's own length, where it gives one, answers until decoding ends.
                    const AVStream* stream = format->streams[index];
                    int64_t expected = 0;
                    if (stream->duration > 0)
                        expected = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
                    else if (format->duration > 0)
                        expected = av_rescale(format->duration, rate, AV_TIME_BASE);
                    expectedFrames = std::clamp<int64_t>(expected, 0, int64_t{1} << 40);
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        samples.reserve(static_cast<size_t>(std::min(expectedFrames * count, kMaxReserve)));
                    }
                    auto drain = [&]() {
                        while (avcodec_receive_frame(codec, frame) == 0) {
                            chunk.resize(static_cast<size_t>(frame->nb_samples) * static_cast<size_t>(count));
                            auto* out = reinterpret_cast<uint8_t*>(chunk.data());
                            const int got =
                                swr_convert(resampler, &out, frame->nb_samples,
                                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                            if (got <= 0) continue;
                            {
                                std::lock_guard<std::mutex> guard(lock);
                                samples.insert(samples.end(), chunk.begin(),
                                               chunk.begin() + static_cast<ptrdiff_t>(got) * count);
                            }
                            decoded += got;
                            decodedFrames.store(decoded, std::memory_order_release);
                            if (decoded >= kReadySeconds * rate &&
                                openState.load(std::memory_order_relaxed) == kOpenStateLoading)
                                openState.store(kOpenStateReady, std::memory_order_release);
                        }
                    };
                    while (!cancel && av_read_frame(format, packet) >= 0) {
                        if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0) drain();
                        av_packet_unref(packet);
                    }
                    avcodec_send_packet(codec, nullptr);
                    drain();
                }
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (avio) {
        av_freep(&avio->buffer);
        avio_context_free(&avio);
    }
    callbacks.close(io.handle);
    if (openState.load(std::memory_order_relaxed) == kOpenStateLoading && (!ok || decoded == 0 || cancel)) {
        openState = kOpenStateError;
        return;
    }
    // A file that fails part way plays what was decoded of it.
    totalFrames = decoded;
    decodeDone.store(true, std::memory_order_release);
    openState.store(kOpenStateReady, std::memory_order_release);
}

int64_t cLayerStream::LengthFrames() const {
    if (decodeDone.load(std::memory_order_acquire)) return totalFrames;
    return std::max(expectedFrames, decodedFrames.load(std::memory_order_acquire));
}

SoundResult cLayerStream::GetOpenState(int32_t* state) const {
    if (state) *state = openState.load(std::memory_order_acquire);
    return FMOD_OK;
}

SoundResult cLayerStream::GetLength(uint32_t* length, uint32_t unit) const {
    if (!length) return kSoundErrBadArgument;
    *length = 0;
    if (openState.load(std::memory_order_acquire) != kOpenStateReady) return FMOD_OK;
    const int64_t frames = LengthFrames();
    *length = unit == FMOD_TIMEUNIT_MS ? static_cast<uint32_t>(frames * 1000 / rate) : static_cast<uint32_t>(frames);
    return FMOD_OK;
}

SoundResult cLayerStream::GetFormat(int32_t* outChannels, int32_t* outRate) const {
    const bool ready = openState.load(std::memory_order_acquire) == kOpenStateReady;
    if (outChannels) *outChannels = ready ? channels : 0;
    if (outRate) *outRate = ready ? rate : 0;
    return FMOD_OK;
}

SoundResult cLayerStream::Release() {
    library->ReleaseStream(this);
    return FMOD_OK;
}

SoundResult cLayerStream::Play(bool startPaused) {
    if (openState.load(std::memory_order_acquire) != kOpenStateReady) return kSoundErrBadArgument;
    if (!source) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        if (source) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            library->ApplyStream(*this);
        }
    }
    playing = true;
    ended = false;
    paused = startPaused;
    Feed(0.25);
    return FMOD_OK;
}

SoundResult cLayerStream::SetPaused(bool value) {
    if (!playing) return FMOD_ERR_INVALID_HANDLE;
    paused = value;
    if (!source) return FMOD_OK;
    if (paused)
        alSourcePause(source);
    else
        Feed(0.25);
    return FMOD_OK;
}

SoundResult cLayerStream::Stop() {
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    for (const auto& [buffer, frames] : queued)
        freeBuffers.push_back(buffer);
    queued.clear();
    queuedFrames = 0;
    playing = false;
    return FMOD_OK;
}

SoundResult cLayerStream::IsPlaying(bool* answer) {
    if (answer) *answer = playing && !ended;
    return FMOD_OK;
}

SoundResult cLayerStream::GetPosition(uint32_t* position, uint32_t unit) {
    if (!position) return kSoundErrBadArgument;
    *position = 0;
    const int64_t totalFrames = LengthFrames();
    if (totalFrames == 0) return FMOD_OK;
    int64_t played = cursor - queuedFrames;
    if (source && !queued.empty()) {
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        played += offset;
    }
    played = ((played % totalFrames) + totalFrames) % totalFrames;
    *position = static_cast<uint32_t>(unit == FMOD_TIMEUNIT_MS ? played * 1000 / rate : played);
    return FMOD_OK;
}

SoundResult cLayerStream::SetPosition(uint32_t position, uint32_t unit) {
    if (openState.load(std::memory_order_acquire) != kOpenStateReady) return kSoundErrBadArgument;
    const int64_t totalFrames = LengthFrames();
    if (totalFrames == 0) return kSoundErrBadArgument;
    const int64_t frame = unit == FMOD_TIMEUNIT_MS ? int64_t{position} * rate / 1000 : int64_t{position};
    if (frame >= totalFrames) return kSoundErrBadArgument;
    const bool wasPlaying = playing;
    Stop();
    cursor = frame;
    if (wasPlaying) {
        playing = true;
        Feed(0.25);
    }
    return FMOD_OK;
}

SoundResult cLayerStream::SetSpeakerLevels(int32_t speaker, const float* given, int32_t count) {
    if (speaker < 0 || !given || count < 0) return kSoundErrBadArgument;
    if (speaker > 2) return FMOD_OK; // not rendered on the stereo output
    count = std::min(count, kMaxStreamChannels);
    for (int32_t i = 0; i < kMaxStreamChannels; ++i)
        levels[speaker][i] = i < count ? given[i] : 0.0f;
    return FMOD_OK;
}

int32_t cLayerStream::MixFrames(float* out, int32_t frames) {
    const bool loops = (mode & FMOD_LOOP_NORMAL) != 0;
    // The centre speaker is heard on both sides of the stereo output.
    float left[kMaxStreamChannels], right[kMaxStreamChannels];
    for (int32_t c = 0; c < channels; ++c) {
        left[c] = levels[0][c] + levels[2][c];
        right[c] = levels[1][c] + levels[2][c];
    }
    int32_t done = 0;
    // The decoder appends under the lock, and the samples may move when it does.
    std::lock_guard<std::mutex> guard(lock);
    const bool complete = decodeDone.load(std::memory_order_acquire);
    const int64_t available = complete ? totalFrames : decodedFrames.load(std::memory_order_acquire);
    while (done < frames) {
        if (cursor >= available) {
            // Past what is decoded so far the mix waits for the decoder.
            if (!complete || !loops || totalFrames == 0) break;
            cursor = 0;
        }
        const auto run = static_cast<int32_t>(std::min<int64_t>(frames - done, available - cursor));
        const float* in = samples.data() + cursor * channels;
        float* o = out + done * 2;
        // The usual layouts get a loop with the channel count fixed, which the compiler unrolls.
        switch (channels) {
        case 1:
            MixRun<1>(in, o, run, left, right);
            break;
        case 2:
            MixRun<2>(in, o, run, left, right);
            break;
        case 4:
            MixRun<4>(in, o, run, left, right);
            break;
        case 6:
            MixRun<6>(in, o, run, left, right);
            break;
        default:
            MixRunAny(in, o, run, channels, left, right);
            break;
        }
        cursor += run;
        done += run;
    }
    return done;
}

void cLayerStream::Feed(double seconds) {
    if (!playing || !source) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !queued.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        queuedFrames -= queued.front().second;
        queued.erase(queued.begin());
        freeBuffers.push_back(buffer);
    }
    if (paused) return;
    const int64_t target = static_cast<int64_t>(seconds * rate) + kMixBlock;
    mixScratch.resize(kMixBlock * 2);
    while (queuedFrames < target) {
        const int32_t mixed = MixFrames(mixScratch.data(), kMixBlock);
        if (mixed == 0) break;
        ALuint buffer = 0;
        if (freeBuffers.empty()) {
            alGenBuffers(1, &buffer);
        } else {
            buffer = freeBuffers.back();
            freeBuffers.pop_back();
        }
        alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, mixScratch.data(),
                     mixed * 2 * static_cast<ALsizei>(sizeof(float)), rate);
        alSourceQueueBuffers(source, 1, &buffer);
        queued.emplace_back(buffer, mixed);
        queuedFrames += mixed;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (queued.empty()) {
        ended = decodeDone.load(std::memory_order_acquire) && cursor >= totalFrames;
    } else if (state != AL_PLAYING) {
        alSourcePlay(source);
    }
}

} // namespace platform
