// The sound system's per-frame step with 200 live 3-D samples on the loopback output (frame time 0,
// so nothing is rendered: the objects' distance bands, routing, gains and positions and the
// library's pass queueing what changed are measured; OpenAL receives the queue when frames render,
// or from the library's thread on a device) against a plain loop computing the same gains and
// positions (target: within 2x). And the stream mixer placing a 4-channel stream into stereo with
// per-channel levels against a plain per-sample loop (target: within 1.5x and at least 200 times
// real time).
#include "files/FileSystemX86.h"
#include "media/SoundContainer.h"
#include "media/SoundObject.h"
#include "media/SoundSystemFmod.h"
#include "tests/support/SoundBankBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 200;

struct cBenchFolder {
    cBenchFolder() {
        setenv("VARDECK_SOUND", "null", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern + "/";
        files = std::make_unique<cFileSystemX86>();
        files->Mount(path.c_str(), ".", 0, true, -1);
    }
    ~cBenchFolder() {
        files.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path + name).parent_path());
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
    std::string path;
    std::unique_ptr<cFileSystemX86> files;
};

cVector3 Place(int i, int frame) {
    const float a = 0.01f * static_cast<float>(frame) + 0.1f * static_cast<float>(i);
    return {std::cos(a) * (50.0f + 10.0f * static_cast<float>(i)), 10.0f, std::sin(a) * 300.0f};
}

void SoundSystemUpdate(benchmark::State& state) {
    cBenchFolder folder;
    folder.Write("sound/soundsetup.lua",
                 "Channelgroups = { Near = {}, Far = { Volume = 0.5 } }\n"
                 "Listeners = { \"Air\" }\nCategories = { { Name = \"3DEffect\" } }\n"
                 "SoundTypes = { engine = { Air = \"Near\" }, engine_dist1 = { Air = \"Near\" },"
                 " engine_dist2 = { Air = \"Far\" }, engine_dist3 = { Air = \"Far\" } }\n");
    folder.Write("sound/engine.fsb", SineBank(220, 0.5, 0.5, true));
    folder.Write("sound/engine.def", "3D Loop MinDistance 10");
    auto* system = new cSoundSystemFmod(false);
    std::vector<cRefPtr<cSoundObject>> objects;
    {
        cRefPtr<cSoundResource> engine = cSoundContainer::Instance()->Find("sound/engine.fsb");
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(system->Play(engine.Get(), 0, system->FindSoundType("engine"), true));
    }
    cMatrix4 listener;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kObjects; ++i) {
            const cVector3 p = Place(i, frame);
            objects[static_cast<size_t>(i)]->Set3DAttributes(p.x, p.y, p.z, 1, 0, 0);
            objects[static_cast<size_t>(i)]->SetVolume(0.5f + 0.001f * static_cast<float>(frame % 100));
        }
        system->Step(0.0f, listener, cVector3{});
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    objects.clear();
    delete system;
    delete cSoundContainer::Instance();
}

// The same work in a plain loop: distance, band, gain from the category and fade, position.
void PlainGainLoop(benchmark::State& state) {
    struct sPlain {
        cVector3 position, velocity;
        float base = 1.0f, fade = 1.0f, gate = 1.0f, gain = 0.0f;
        int band = 0, type = 0;
        float sent[7] = {};
    };
    std::vector<sPlain> objects(kObjects);
    const float bands[4] = {800, 1200, 1800, 2200};
    const float categoryVolume = 1.0f, master = 1.0f, groupVolume[2] = {1.0f, 0.5f};
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kObjects; ++i) {
            sPlain& o = objects[static_cast<size_t>(i)];
            o.position = Place(i, frame);
            o.velocity = {1, 0, 0};
            o.base = 0.5f + 0.001f * static_cast<float>(frame % 100);
            const float d =
                std::sqrt(o.position.x * o.position.x + o.position.y * o.position.y + o.position.z * o.position.z);
            int band = 0;
            while (band < 4 && d >= bands[band])
                ++band;
            o.band = band;
            o.type = band >= 2 ? 1 : 0;
            o.gain = categoryVolume * master * o.fade * o.gate * o.base * groupVolume[o.type];
            const float sent[7] = {o.gain,       o.position.x, o.position.y, -o.position.z,
                                   o.velocity.x, o.velocity.y, -o.velocity.z};
            std::copy(std::begin(sent), std::end(sent), o.sent);
        }
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// A 4-channel 16-bit WAV of seconds at 44100 Hz.
std::string FourChannelWav(int seconds) {
    const uint32_t frames = 44100u * static_cast<uint32_t>(seconds);
    std::string data(frames * 8, '\0');
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < 4; ++c) {
            const auto v = static_cast<int16_t>(8000 * std::sin(0.01 * f * (c + 1)));
            data[f * 8 + c * 2] = static_cast<char>(v & 0xff);
            data[f * 8 + c * 2 + 1] = static_cast<char>((v >> 8) & 0xff);
        }
    std::string out = "RIFF";
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + static_cast<uint32_t>(data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(4);
    u32(44100);
    u32(44100 * 8);
    u16(8);
    u16(16);
    out += "data";
    u32(static_cast<uint32_t>(data.size()));
    return out + data;
}

constexpr int kMixFrames = 44100;

void StreamMixFourIntoStereo(benchmark::State& state) {
    cBenchFolder folder;
    folder.Write("music.wav", FourChannelWav(2));
    platform::cSoundLibrary library;
    library.Init(8, 0);
    platform::cLayerStream* stream = nullptr;
    library.CreateStream((folder.path + "music.wav").c_str(), platform::FMOD_LOOP_NORMAL, &stream);
    if (!stream) {
        state.SkipWithError("the stream did not open");
        return;
    }
    const float left[4] = {0.7f, 0.0f, 0.3f, 0.0f}, right[4] = {0.0f, 0.7f, 0.0f, 0.3f};
    stream->SetSpeakerLevels(0, left, 4);
    stream->SetSpeakerLevels(1, right, 4);
    std::vector<float> out(kMixFrames * 2);
    for (auto _ : state) {
        stream->MixFrames(out.data(), kMixFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // One item is one second of sound: items per second is the real-time factor.
    state.SetItemsProcessed(state.iterations());
}

void PlainMixLoop(benchmark::State& state) {
    std::vector<float> in(static_cast<size_t>(kMixFrames) * 4);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i)));
    const float left[4] = {0.7f, 0.0f, 0.3f, 0.0f}, right[4] = {0.0f, 0.7f, 0.0f, 0.3f};
    std::vector<float> out(kMixFrames * 2);
    for (auto _ : state) {
        for (int f = 0; f < kMixFrames; ++f) {
            const float* s = &in[static_cast<size_t>(f) * 4];
            float l = 0, r = 0;
            for (int c = 0; c < 4; ++c) {
                l += s[c] * left[c];
                r += s[c] * right[c];
            }
            out[static_cast<size_t>(f) * 2] = l;
            out[static_cast<size_t>(f) * 2 + 1] = r;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(SoundSystemUpdate)->Name("SoundUpdate200/cSoundSystem");
BENCHMARK(PlainGainLoop)->Name("SoundUpdate200/plain");
BENCHMARK(StreamMixFourIntoStereo)->Name("StreamMix4to2/cLayerStream");
BENCHMARK(PlainMixLoop)->Name("StreamMix4to2/plain");
