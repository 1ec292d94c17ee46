#pragma once
// The movie layer: the calls the movie player makes to decode a movie file frame by frame into a
// locked texture, with its sound track. Two backends, chosen by BinkSetBackend or, at the first
// open, by VARDECK_MOVIE ("null" for the synthetic one):
//
// - FFmpeg: the file is opened by its system path and its format found by probing the content
//   (the name's extension plays no part), so Bink 1 files and the project's own Matroska movies
//   play alike. The first video stream is decoded in order; a frame is converted by swscale
//   straight into the caller's buffer as 32-bit BGRX (the texture format X8R8G8B8). The first
//   audio stream is decoded whole at open, to 16-bit samples (at most two channels), and played
//   as one sound of the sound library that BinkSetSoundSystem named: it starts with the first
//   decoded frame and follows pauses and jumps.
// - Synthetic (headless and deterministic): any file that exists opens as a movie of
//   kSyntheticFrames frames of kSyntheticWidth x kSyntheticHeight pixels at 25 frames a second,
//   frame n (1-based) filled with SyntheticColour(n); it has no sound.
//
// Both are paced by the clock BinkSetClock names (seconds; by default the platform's performance
// counter, which tests can fake): frame n of a movie is due (n - 1) frame lengths after the moment
// frame 1 was due, and a pause leaves its span out. A game that ticks slower than the movie's
// rate shows every frame, later than due, rather than skipping any.
//
// Files are outside data: a file that is not a movie, has no video stream, or whose first frame
// does not decode gives a null handle, never a crash.
#include <cstdint>

namespace platform {

class cSoundLibrary;
struct sBinkState;

// An open movie. Frame numbers are 1-based; FrameNum is the frame the next BinkDoFrame decodes.
struct BINK {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Frames = 0;
    uint32_t FrameNum = 1;
    uint32_t FrameRate = 0;
    uint32_t FrameRateDiv = 1;
    sBinkState* state = nullptr;
};
using HBINK = BINK*;

struct BINKREALTIME {
    uint32_t FrameNum = 0;
    uint32_t FrameRate = 0;
    uint32_t FrameRateDiv = 1;
    uint32_t Frames = 0;
};

// BinkOpen's flag: play the sound tracks chosen by BinkSetSoundTrack.
constexpr uint32_t BINKSNDTRACK = 0x4000;
// BinkCopyToBuffer's pixel type: 32 bits a pixel, blue first (X8R8G8B8 in memory).
constexpr uint32_t BINKSURFACE32 = 3;
// Full volume of BinkSetVolume.
constexpr int32_t kBinkFullVolume = 32768;

enum class eMovieBackend { kFfmpeg, kSynthetic };

constexpr uint32_t kSyntheticWidth = 64;
constexpr uint32_t kSyntheticHeight = 48;
constexpr uint32_t kSyntheticFrames = 50;
constexpr uint32_t kSyntheticRate = 25;
// The colour of a synthetic frame, 0x00RRGGBB.
constexpr uint32_t SyntheticColour(uint32_t frame) {
    return ((frame * 5u) & 0xffu) << 16 | ((255u - frame * 5u) & 0xffu) << 8 | 0x80u;
}

void BinkSetBackend(eMovieBackend backend);
eMovieBackend BinkGetBackend();
// The sound library that plays the movies' sound tracks; null plays none (the default).
void BinkSetSoundSystem(cSoundLibrary* library);
// The library is going: movies that play on it release their sounds and go silent.
void BinkForgetSoundSystem(cSoundLibrary* library);
// The time source of the pacing, in seconds; null returns to the performance counter.
void BinkSetClock(double (*now)());
// The tracks the next open plays when it is given BINKSNDTRACK; only track 0 exists here.
void BinkSetSoundTrack(uint32_t count, const uint32_t* tracks);

HBINK BinkOpen(const char* path, uint32_t flags);
void BinkClose(HBINK movie);
// Non-zero while it is too early for the current frame (and while paused).
int32_t BinkWait(HBINK movie);
int32_t BinkGetRealtime(HBINK movie, BINKREALTIME* record, uint32_t frames);
// Decodes the current frame; 0 when it could not be decoded (the previous picture stays).
int32_t BinkDoFrame(HBINK movie);
// Copies the last decoded frame: height rows at most, of the movie's width at most, starting at
// column x and row y of the destination. Non-zero on success.
int32_t BinkCopyToBuffer(HBINK movie, void* dest, int32_t pitch, uint32_t height, uint32_t x, uint32_t y,
                         uint32_t flags);
void BinkNextFrame(HBINK movie);
// Makes frame the current one (0 counts as 1, past the end as the last) and re-anchors the pacing.
void BinkGoto(HBINK movie, uint32_t frame, int32_t flags);
int32_t BinkPause(HBINK movie, int32_t pause);
// volume 0 to 32768 (full).
void BinkSetVolume(HBINK movie, uint32_t track, int32_t volume);

// What the sound track is doing, for tests: whether it has a sound, its channel plays (not
// paused), and its volume 0..1.
struct sBinkSoundState {
    bool hasSound = false;
    bool playing = false;
    float volume = 0.0f;
    int32_t channels = 0;
    int32_t rate = 0;
    uint32_t frames = 0;
};
sBinkSoundState BinkGetSoundState(HBINK movie);

} // namespace platform
