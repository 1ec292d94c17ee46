// A 640 x 480 MPEG-4 movie made by the ffmpeg program, decoded frame by frame into the movie's own
// X8R8G8B8 texture through the movie player (Tick, which decodes through DecodeFrame, on a clock
// that makes every tick's frame due), against FFmpeg's decoder and swscale alone writing the same
// frames into a plain buffer (target: within 1.2x). Both rewind at the end of the movie.
#include "media/BinkMovie.h"
#include "platform/movie/Bink.h"
#include "tests/support/ScriptedRenderer.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

double g_now = 0.0;
double Now() {
    return g_now;
}

// The movie, made once for the run.
const std::string& MoviePath() {
    static cTempFolder folder;
    static const std::string path = [] {
        const std::string file = folder.Path() + "bench.bik";
        const std::string command = "/usr/bin/ffmpeg -v error -y -f lavfi -i testsrc2=s=640x480:r=25:d=4 -c:v mpeg4 "
                                    "-q:v 4 -pix_fmt yuv420p -f matroska '" +
                                    file + "'";
        return std::system(command.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

void MoviePlayerTick(benchmark::State& state) {
    if (MoviePath().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    cScriptedRenderer renderer;
    platform::BinkSetBackend(platform::eMovieBackend::kFfmpeg);
    platform::BinkSetClock(Now);
    {
        cBinkMovie movie;
        if (!movie.Open(cString(MoviePath().c_str())) || !movie.CreateTexture()) {
            state.SkipWithError("the movie did not open");
            return;
        }
        movie.SetLoop(true);
        movie.Play(true);
        for (auto _ : state) {
            g_now += 1.0;
            benchmark::DoNotOptimize(movie.Tick());
        }
        movie.Close();
    }
    platform::BinkSetClock(nullptr);
}
BENCHMARK(MoviePlayerTick)->Unit(benchmark::kMillisecond);

struct cPlainDecoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    int stream = -1;

    ~cPlainDecoder() {
        Close();
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    void Close() {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    bool Open(const std::string& path) {
        Close();
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0 ||
            avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0) return false;
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
        codec->thread_count = 1;
        return avcodec_open2(codec, decoder, nullptr) == 0;
    }
    bool Next() {
        for (;;) {
            if (avcodec_receive_frame(codec, frame) == 0) return true;
            if (av_read_frame(format, packet) < 0) return false;
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

void FfmpegDecodeAndScale(benchmark::State& state) {
    if (MoviePath().empty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    cPlainDecoder plain;
    if (!plain.Open(MoviePath())) {
        state.SkipWithError("the movie did not open");
        return;
    }
    std::vector<uint8_t> pixels(640 * 480 * 4);
    for (auto _ : state) {
        if (!plain.Next()) {
            plain.Open(MoviePath());
            plain.Next();
        }
        plain.scaler = sws_getCachedContext(plain.scaler, plain.frame->width, plain.frame->height,
                                            static_cast<AVPixelFormat>(plain.frame->format), 640, 480,
                                            AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {640 * 4, 0, 0, 0};
        sws_scale(plain.scaler, plain.frame->data, plain.frame->linesize, 0, plain.frame->height, planes, pitches);
        benchmark::DoNotOptimize(pixels.data());
        av_frame_unref(plain.frame);
    }
}
BENCHMARK(FfmpegDecodeAndScale)->Unit(benchmark::kMillisecond);

} // namespace
