#include "platform/sound/SoundLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr int kRate = 8000;
constexpr int kSeconds = 30;

// A mono 16-bit WAV holding one level throughout.
std::string LevelWav(int16_t level) {
    const uint32_t bytes = kRate * kSeconds * 2;
    std::string out = "RIFF";
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    for (uint32_t i = 0; i < bytes / 2; ++i)
        u16(static_cast<uint16_t>(level));
    return out;
}

// A file served from memory whose reads past a mark wait until the test opens the gate: the decoder
// is held part way through.
struct sGatedFile {
    std::string bytes;
    uint32_t position = 0;
    uint32_t mark = 0;
    bool open = false;
    std::mutex lock;
    std::condition_variable changed;
};
sGatedFile g_file;

SoundResult GatedOpen(const char*, uint32_t* size, void** handle) {
    *size = static_cast<uint32_t>(g_file.bytes.size());
    *handle = &g_file;
    return FMOD_OK;
}

SoundResult GatedClose(void*) {
    return FMOD_OK;
}

SoundResult GatedRead(void*, void* buffer, uint32_t size, uint32_t* got) {
    std::unique_lock<std::mutex> guard(g_file.lock);
    if (g_file.position + size > g_file.mark) g_file.changed.wait(guard, [] { return g_file.open; });
    const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(g_file.bytes.size()) - g_file.position);
    std::memcpy(buffer, g_file.bytes.data() + g_file.position, n);
    g_file.position += n;
    *got = n;
    return n < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

SoundResult GatedSeek(void*, uint32_t position) {
    std::lock_guard<std::mutex> guard(g_file.lock);
    if (position > g_file.bytes.size()) return FMOD_ERR_FILE_EOF;
    g_file.position = position;
    return FMOD_OK;
}

template <class Pred> bool WaitFor(Pred pred) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A long stream is ready before it is decoded whole: it answers the file's length, mixes what is
// decoded and waits at its end, and plays on once the decoder has gone further.
TEST(SoundStreamTest, ALongStreamIsReadyAfterItsFirstSecondsAndMixesWhatIsDecoded) {
    g_file.bytes = LevelWav(16384);
    g_file.mark = 44 + kRate * 2 * 14; // fourteen seconds
    cSoundLibrary library;
    ASSERT_EQ(library.Init(8, 0), FMOD_OK);
    ASSERT_EQ(library.SetFileSystem({GatedOpen, GatedClose, GatedRead, GatedSeek}), FMOD_OK);
    cLayerStream* stream = nullptr;
    ASSERT_EQ(library.CreateStream("held.wav", FMOD_NONBLOCKING, &stream), FMOD_OK);
    int32_t state = kOpenStateLoading;
    ASSERT_TRUE(WaitFor([&] {
        stream->GetOpenState(&state);
        return state != kOpenStateLoading;
    }));
    ASSERT_EQ(state, kOpenStateReady);
    uint32_t length = 0;
    stream->GetLength(&length, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(length, kSeconds * 1000u);
    const float both[1] = {1.0f};
    stream->SetSpeakerLevels(0, both, 1);
    stream->SetSpeakerLevels(1, both, 1);

    std::vector<float> out(static_cast<size_t>(kRate) * 2 * 2);
    auto mixTwoSecondsFrom = [&](uint32_t second) {
        stream->SetPosition(second * 1000, FMOD_TIMEUNIT_MS);
        return stream->MixFrames(out.data(), kRate * 2);
    };
    EXPECT_EQ(mixTwoSecondsFrom(2), kRate * 2);
    EXPECT_NEAR(out[0], 0.5f, 1e-3);
    // Past the held decoder the mix stops short.
    EXPECT_LT(mixTwoSecondsFrom(13), kRate * 2);
    EXPECT_EQ(mixTwoSecondsFrom(20), 0);

    {
        std::lock_guard<std::mutex> guard(g_file.lock);
        g_file.open = true;
    }
    g_file.changed.notify_all();
    EXPECT_TRUE(WaitFor([&] { return mixTwoSecondsFrom(20) == kRate * 2; }));
    EXPECT_NEAR(out[static_cast<size_t>(kRate) * 2 - 2], 0.5f, 1e-3);
    // The end: the file's last second, and no more.
    EXPECT_TRUE(WaitFor([&] { return mixTwoSecondsFrom(29) == kRate; }));
}

} // namespace
