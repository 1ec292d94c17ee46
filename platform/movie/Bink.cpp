#include "platform/movie/Bink.h"

#include "platform/clock/PerformanceCounter.h"
#include "platform/sound/SoundLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Outside files may claim anything: pictures beyond this edge, or more sound than this, are refused.
constexpr int kMaxEdge = 8192;
constexpr size_t kMaxSoundFrames = size_t{48000} * 60 * 20;
constexpr uint32_t kMaxFrames = 10'000'000;
// The line alignment of the scratch picture that swscale writes: its widest vector stores.
constexpr size_t kScratchAlign = 64;

eMovieBackend g_movieBackend = eMovieBackend::kFfmpeg;
bool g_movieBackendChosen = false;
cSoundLibrary* g_library = nullptr;
double (*g_clock)() = nullptr;
bool g_trackZero = true;
std::vector<BINK*> g_open;

double Now() {
    if (g_clock) return g_clock();
    return static_cast<double>(QueryPerformanceCounter()) / static_cast<double>(QueryPerformanceFrequency());
}

void ChooseBackend() {
    if (g_movieBackendChosen) return;
    g_movieBackendChosen = true;
    const char* value = std::getenv("VARDECK_MOVIE");
    if (value && std::strcmp(value, "null") == 0) g_movieBackend = eMovieBackend::kSynthetic;
}

// The demuxer and the video decoder of one pass through the file.
struct sVideoPass {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    bool draining = false;
    bool ended = false;

    ~sVideoPass() { Close(); }
    void Close() {
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        draining = ended = false;
    }
    bool Open(const std::string& path) {
        Close();
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return false;
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return false;
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        if (!codec || !packet || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0)
            return false;
        codec->thread_count = 1;
        return avcodec_open2(codec, decoder, nullptr) == 0;
    }
    // The next picture in display order into frame; false at the end or when nothing decodes.
    bool Next(AVFrame* frame) {
        while (!ended) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                if (frame->width > 0 && frame->height > 0 && frame->width <= kMaxEdge && frame->height <= kMaxEdge)
                    return true;
                av_frame_unref(frame);
                continue;
            }
            if (received != AVERROR(EAGAIN)) {
                ended = true;
                break;
            }
            if (draining) {
                ended = true;
                break;
            }
            if (av_read_frame(format, packet) < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // A packet the decoder refuses is skipped: the next may decode.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        return false;
    }
};

} // namespace

struct sBinkState {
    bool synthetic = false;
    std::string path;
    sVideoPass video;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> scratch;
    uint32_t decoded = 0; // the frame number the picture holds, 0 for none
    double secondsPerFrame = 0.04;
    double anchor = 0.0; // when frame 1 was due
    bool paused = false;
    double pausedAt = 0.0;
    // The sound track.
    std::vector<int16_t> samples;
    int32_t channels = 0;
    int32_t rate = 0;
    cSoundLibrary* library = nullptr;
    cLayerSound* bank = nullptr;
    cLayerSound* sound = nullptr;
    ChannelId channel = kNoChannel;
    bool soundStarted = false;
    float volume = 1.0f;

    ~sBinkState() {
        ReleaseSound();
        sws_freeContext(scaler);
        av_frame_free(&frame);
    }
    void StopSound() {
        if (library && soundStarted) library->ChannelStop(channel);
        channel = kNoChannel;
        soundStarted = false;
    }
    void ReleaseSound() {
        StopSound();
        if (bank) bank->Release();
        bank = sound = nullptr;
        library = nullptr;
    }
    // The sound track as a one-sound bank of the library.
    void MakeSound(cSoundLibrary* target) {
        ReleaseSound();
        if (!target || samples.empty() || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return;
        const uint32_t frames = static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels));
        std::vector<uint8_t> bytes(8 + 24 + samples.size() * 2);
        auto put = [&bytes](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        };
        std::memcpy(bytes.data(), "VSB1", 4);
        put(4, 1);
        put(8, static_cast<uint32_t>(rate));
        put(12, static_cast<uint32_t>(channels));
        put(16, frames);
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto v = static_cast<uint16_t>(samples[i]);
            bytes[32 + 2 * i] = static_cast<uint8_t>(v);
            bytes[33 + 2 * i] = static_cast<uint8_t>(v >> 8);
        }
        if (target->CreateSound(bytes.data(), bytes.size(), FMOD_2D | FMOD_LOOP_OFF, &bank) != FMOD_OK) {
            bank = nullptr;
            return;
        }
        bank->GetSubSound(0, &sound);
        library = target;
    }
    // Starts the track at the current frame's time, unless it plays already or the movie is paused.
    void StartSound(uint32_t frameNum) {
        if (!library || !sound || soundStarted || paused) return;
        if (library->PlaySound(sound, true, &channel) != FMOD_OK) return;
        const double at = (frameNum - 1) * secondsPerFrame * 1000.0;
        library->ChannelSetPosition(channel, static_cast<uint32_t>(at), FMOD_TIMEUNIT_MS);
        library->ChannelSetVolume(channel, volume);
        library->ChannelSetPaused(channel, false);
        soundStarted = true;
    }
};

namespace {

// Reads the whole file once: counts the video stream's packets and decodes the first audio stream
// to 16-bit samples of at most two channels.
uint32_t ScanFile(const std::string& path, sBinkState& state, bool withSound) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return 0;
    uint32_t packets = 0;
    AVCodecContext* audio = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avformat_find_stream_info(format, nullptr) >= 0 && packet && frame) {
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = nullptr;
        const int sound = withSound ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0) : -1;
        if (sound >= 0 && decoder) {
            audio = avcodec_alloc_context3(decoder);
            if (audio && avcodec_parameters_to_context(audio, format->streams[sound]->codecpar) >= 0 &&
                avcodec_open2(audio, decoder, nullptr) == 0 && audio->sample_rate >= 1000 &&
                audio->sample_rate <= 192000 && audio->ch_layout.nb_channels > 0) {
                state.channels = audio->ch_layout.nb_channels >= 2 ? 2 : 1;
                state.rate = audio->sample_rate;
                AVChannelLayout out;
                av_channel_layout_default(&out, state.channels);
                if (swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, state.rate, &audio->ch_layout,
                                        audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
                    swr_init(resampler) < 0)
                    swr_free(&resampler);
            }
        }
        // The resampler reads each frame as the layout it was made for: a stream that changes its
        // sample format or channel count part way keeps only the frames of the first.
        const AVSampleFormat inFormat = audio ? audio->sample_fmt : AV_SAMPLE_FMT_NONE;
        const int inChannels = audio ? audio->ch_layout.nb_channels : 0;
        auto drain = [&] {
            while (avcodec_receive_frame(audio, frame) == 0) {
                const size_t have = state.samples.size() / static_cast<size_t>(state.channels);
                const bool asOpened = frame->format == inFormat && frame->ch_layout.nb_channels == inChannels;
                if (asOpened && have + static_cast<size_t>(frame->nb_samples) <= kMaxSoundFrames &&
                    frame->nb_samples > 0) {
                    const int room = swr_get_out_samples(resampler, frame->nb_samples);
                    if (room > 0) {
                        state.samples.resize((have + static_cast<size_t>(room)) * static_cast<size_t>(state.channels));
                        auto* out = reinterpret_cast<uint8_t*>(state.samples.data() + have * state.channels);
                        const int made = swr_convert(resampler, &out, room,
                                                     const_cast<const uint8_t**>(frame->extended_data),
                                                     frame->nb_samples);
                        state.samples.resize((have + static_cast<size_t>(std::max(made, 0))) *
                                             static_cast<size_t>(state.channels));
                    }
                }
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video && packets < kMaxFrames) ++packets;
            if (resampler && packet->stream_index == sound && avcodec_send_packet(audio, packet) == 0) drain();
            av_packet_unref(packet);
        }
        if (resampler) {
            avcodec_send_packet(audio, nullptr);
            drain();
        }
        if (packets == 0 && video >= 0 && format->streams[video]->nb_frames > 0)
            packets = static_cast<uint32_t>(std::min<int64_t>(format->streams[video]->nb_frames, kMaxFrames));
    }
    if (!resampler) {
        state.samples.clear();
        state.channels = state.rate = 0;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    return packets;
}

// Back to the first picture: the file is opened again, which every format allows.
bool Rewind(sBinkState& state) {
    state.decoded = 0;
    av_frame_unref(state.frame);
    return state.video.Open(state.path);
}

BINK* OpenFfmpeg(const char* path, uint32_t flags) {
    auto* movie = new BINK;
    movie->state = new sBinkState;
    sBinkState& state = *movie->state;
    state.path = path;
    state.frame = av_frame_alloc();
    const bool withSound = (flags & BINKSNDTRACK) == 0 || g_trackZero;
    const uint32_t frames = state.frame ? ScanFile(state.path, state, withSound && g_library) : 0;
    bool ok = frames > 0 && Rewind(state);
    if (ok) {
        const AVStream* stream = state.video.format->streams[state.video.stream];
        AVRational rate = stream->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) < 0.1 || av_q2d(rate) > 1000.0) rate = {25, 1};
        movie->FrameRate = static_cast<uint32_t>(rate.num);
        movie->FrameRateDiv = static_cast<uint32_t>(rate.den);
        state.secondsPerFrame = static_cast<double>(rate.den) / rate.num;
        movie->Frames = frames;
        // The first picture must decode and give the movie its size.
        ok = state.video.Next(state.frame);
        if (ok) {
            state.decoded = 1;
            movie->Width = static_cast<uint32_t>(state.frame->width);
            movie->Height = static_cast<uint32_t>(state.frame->height);
        }
    }
    if (!ok) {
        delete movie->state;
        delete movie;
        return nullptr;
    }
    state.MakeSound(g_library);
    return movie;
}

BINK* OpenSynthetic(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    std::fclose(file);
    auto* movie = new BINK;
    movie->state = new sBinkState;
    movie->state->synthetic = true;
    movie->state->path = path;
    movie->Width = kSyntheticWidth;
    movie->Height = kSyntheticHeight;
    movie->Frames = kSyntheticFrames;
    movie->FrameRate = kSyntheticRate;
    movie->FrameRateDiv = 1;
    movie->state->secondsPerFrame = 1.0 / kSyntheticRate;
    return movie;
}

} // namespace

void BinkSetBackend(eMovieBackend backend) {
    g_movieBackend = backend;
    g_movieBackendChosen = true;
}

eMovieBackend BinkGetBackend() {
    ChooseBackend();
    return g_movieBackend;
}

void BinkSetSoundSystem(cSoundLibrary* library) {
    if (library == g_library) return;
    g_library = library;
    // Sounds made on the old library go with it; open movies continue on the new one.
    for (BINK* movie : g_open) {
        movie->state->ReleaseSound();
        movie->state->MakeSound(library);
    }
}

void BinkForgetSoundSystem(cSoundLibrary* library) {
    if (library == g_library) BinkSetSoundSystem(nullptr);
    for (BINK* movie : g_open)
        if (movie->state->library == library) movie->state->ReleaseSound();
}

void BinkSetClock(double (*now)()) {
    g_clock = now;
}

void BinkSetSoundTrack(uint32_t count, const uint32_t* tracks) {
    g_trackZero = false;
    for (uint32_t i = 0; tracks && i < count; ++i)
        if (tracks[i] == 0) g_trackZero = true;
}

HBINK BinkOpen(const char* path, uint32_t flags) {
    if (!path) return nullptr;
    BINK* movie = BinkGetBackend() == eMovieBackend::kSynthetic ? OpenSynthetic(path) : OpenFfmpeg(path, flags);
    g_trackZero = true;
    if (!movie) return nullptr;
    movie->FrameNum = 1;
    movie->state->anchor = Now();
    g_open.push_back(movie);
    return movie;
}

void BinkClose(HBINK movie) {
    if (!movie) return;
    g_open.erase(std::remove(g_open.begin(), g_open.end(), movie), g_open.end());
    delete movie->state;
    delete movie;
}

int32_t BinkWait(HBINK movie) {
    if (!movie) return 0;
    const sBinkState& state = *movie->state;
    if (state.paused) return 1;
    const double due = state.anchor + (movie->FrameNum - 1) * state.secondsPerFrame;
    return Now() < due ? 1 : 0;
}

int32_t BinkGetRealtime(HBINK movie, BINKREALTIME* record, uint32_t) {
    if (!movie || !record) return 0;
    record->FrameNum = movie->FrameNum;
    record->FrameRate = movie->FrameRate;
    record->FrameRateDiv = movie->FrameRateDiv;
    record->Frames = movie->Frames;
    return 1;
}

int32_t BinkDoFrame(HBINK movie) {
    if (!movie) return 0;
    sBinkState& state = *movie->state;
    state.StartSound(movie->FrameNum);
    if (state.synthetic) {
        state.decoded = movie->FrameNum;
        return 1;
    }
    if (state.decoded > movie->FrameNum && !Rewind(state)) return 0;
    while (state.decoded < movie->FrameNum) {
        av_frame_unref(state.frame);
        if (!state.video.Next(state.frame)) {
            // The file holds fewer pictures than it had packets: the last one stands for the rest.
            state.decoded = movie->FrameNum;
            return 0;
        }
        ++state.decoded;
    }
    return 1;
}

int32_t BinkCopyToBuffer(HBINK movie, void* dest, int32_t pitch, uint32_t height, uint32_t x, uint32_t y,
                         uint32_t flags) {
    if (!movie || !dest || flags != BINKSURFACE32 || pitch <= 0) return 0;
    sBinkState& state = *movie->state;
    const uint32_t rows = std::min(height, movie->Height);
    const uint32_t width = movie->Width;
    if (rows == 0 || static_cast<uint64_t>(width + x) * 4 > static_cast<uint64_t>(pitch)) return 0;
    auto* target = static_cast<uint8_t*>(dest) + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
    if (state.synthetic) {
        const uint32_t colour = 0xff000000u | SyntheticColour(std::max<uint32_t>(state.decoded, 1));
        for (uint32_t row = 0; row < rows; ++row) {
            auto* line = target + static_cast<size_t>(row) * pitch;
            for (uint32_t column = 0; column < width; ++column)
                std::memcpy(line + column * 4, &colour, 4);
        }
        return 1;
    }
    const AVFrame* frame = state.frame;
    if (!frame || !frame->data[0] || frame->width <= 0) return 0;
    state.scaler = sws_getCachedContext(state.scaler, frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), static_cast<int>(width),
                                        static_cast<int>(movie->Height), AV_PIX_FMT_BGRA, SWS_POINT, nullptr,
                                        nullptr, nullptr);
    if (!state.scaler) return 0;
    // swscale's vector code converts whole blocks of pixels and may write past a line's last pixel
    // and past the picture's end: it converts into a scratch picture of padded lines with padding
    // behind it, and only the movie's pixels are copied out to the caller's buffer.
    const size_t line = static_cast<size_t>(width) * 4;
    const size_t scratchPitch = (line + kScratchAlign - 1) / kScratchAlign * kScratchAlign;
    state.scratch.resize(scratchPitch * movie->Height + AV_INPUT_BUFFER_PADDING_SIZE);
    uint8_t* planes[4] = {state.scratch.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {static_cast<int>(scratchPitch), 0, 0, 0};
    sws_scale(state.scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(target + static_cast<size_t>(row) * pitch, state.scratch.data() + row * scratchPitch, line);
    return 1;
}

void BinkNextFrame(HBINK movie) {
    if (movie && movie->FrameNum < movie->Frames) ++movie->FrameNum;
}

void BinkGoto(HBINK movie, uint32_t frame, int32_t) {
    if (!movie) return;
    sBinkState& state = *movie->state;
    movie->FrameNum = std::clamp<uint32_t>(frame, 1, std::max<uint32_t>(movie->Frames, 1));
    const double now = Now();
    state.anchor = now - (movie->FrameNum - 1) * state.secondsPerFrame;
    if (state.paused) state.pausedAt = now;
    state.StopSound();
}

int32_t BinkPause(HBINK movie, int32_t pause) {
    if (!movie) return 0;
    sBinkState& state = *movie->state;
    const bool wanted = pause != 0;
    if (wanted == state.paused) return pause;
    const double now = Now();
    if (wanted)
        state.pausedAt = now;
    else
        state.anchor += now - state.pausedAt;
    state.paused = wanted;
    if (state.library && state.soundStarted) state.library->ChannelSetPaused(state.channel, wanted);
    return pause;
}

void BinkSetVolume(HBINK movie, uint32_t track, int32_t volume) {
    if (!movie || track != 0) return;
    sBinkState& state = *movie->state;
    state.volume = static_cast<float>(std::clamp(volume, 0, kBinkFullVolume)) / kBinkFullVolume;
    if (state.library && state.soundStarted) state.library->ChannelSetVolume(state.channel, state.volume);
}

sBinkSoundState BinkGetSoundState(HBINK movie) {
    sBinkSoundState out;
    if (!movie) return out;
    const sBinkState& state = *movie->state;
    out.hasSound = state.sound != nullptr;
    out.volume = state.volume;
    out.channels = state.channels;
    out.rate = state.rate;
    out.frames = state.channels ? static_cast<uint32_t>(state.samples.size() / state.channels) : 0;
    if (state.library && state.soundStarted) {
        bool playing = false;
        bool paused = true;
        state.library->ChannelIsPlaying(state.channel, &playing);
        state.library->ChannelGetPaused(state.channel, &paused);
        out.playing = playing && !paused;
    }
    return out;
}

} // namespace platform
