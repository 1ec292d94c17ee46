#include "media/MoviePlayer.h"

#include "core/DebugLog.h"
#include "core/math/MathHelpers.h"

#include <algorithm>

cMoviePlayer::~cMoviePlayer() {
    // The owner's Close has usually run; a movie still open is closed here.
    if (movie) {
        DebugPrintf("Closing movie %s", fileName.CStr());
        finished = true;
        CloseHandle();
    }
}

void cMoviePlayer::CloseHandle() {
    if (!movie) return;
    platform::BinkClose(movie);
    movie = nullptr;
}

void cMoviePlayer::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (!movie) return;
    for (uint32_t track = 0; track < 4; ++track)
        platform::BinkSetVolume(movie, track, static_cast<int32_t>(volume * 32768.0f));
}

void cMoviePlayer::SetVolumeNow(float volume) {
    currentVolume = targetVolume = volume;
    SetVolume(volume);
}

bool cMoviePlayer::Open(const cString& name, int32_t, int32_t) {
    movieTime = 0.0f;
    finished = false;
    if (movie) Close();
    fileName = name;
    DebugPrintf("Opening movie %s", fileName.CStr());
    return false;
}

void cMoviePlayer::Close() {
    DebugPrintf("Closing movie %s", fileName.CStr());
    finished = true;
    CloseHandle();
}

void cMoviePlayer::Pause(bool pause) {
    if (!movie) return;
    if (!pause) fadeDelay = kResumeFadeDelay;
    platform::BinkPause(movie, pause ? 1 : 0);
}

void cMoviePlayer::KnowSecondsPerFrame() {
    if (secondsPerFrame != 0.0f || !movie) return;
    platform::BINKREALTIME record;
    platform::BinkGetRealtime(movie, &record, 1);
    if (record.FrameRate) secondsPerFrame = static_cast<float>(record.FrameRateDiv) / record.FrameRate;
}

void cMoviePlayer::GotoFrame(uint32_t frame) {
    finished = false;
    if (!movie) return;
    platform::BinkGoto(movie, frame, 0);
    KnowSecondsPerFrame();
    movieTime = secondsPerFrame * static_cast<float>(frame);
}

void cMoviePlayer::Play(bool play) {
    if (play && !playing) {
        GotoFrame(0);
        movieTime = 0.0f;
    }
    playing = play;
}

float cMoviePlayer::GetRealtimeSeconds() const {
    if (!movie) return 0.0f;
    platform::BINKREALTIME record;
    platform::BinkGetRealtime(movie, &record, 1);
    if (!record.FrameRate) return 0.0f;
    return static_cast<float>(static_cast<double>(record.FrameNum) * record.FrameRateDiv / record.FrameRate);
}

bool cMoviePlayer::Tick() {
    if (!movie) return false;
    KnowSecondsPerFrame();
    if (platform::BinkWait(movie) != 0 || !playing) return true;
    platform::BINKREALTIME record;
    platform::BinkGetRealtime(movie, &record, 1);
    const uint32_t frame = record.FrameNum == UINT32_MAX ? 0 : record.FrameNum;
    const float now = static_cast<float>(frame) * secondsPerFrame;
    // A loop or a jump moves the time back: the fade does not run backwards.
    const float step = std::max(now - movieTime, 0.0f);
    movieTime = now;
    if (frame % 30 == 0) DebugPrintf("Playing movie %s", fileName.CStr());
    if (currentVolume != targetVolume) {
        if (fadeDelay > 0.0f) {
            fadeDelay -= step;
        } else {
            fadeDelay = 0.0f;
            ApproachFloat(currentVolume, targetVolume, kFadeRate * step);
        }
        SetVolume(currentVolume);
    }
    if (movie->FrameNum == movie->Frames) {
        if (!loop) {
            finished = true;
            return false;
        }
        platform::BinkGoto(movie, 0, 0);
    }
    DecodeFrame();
    return true;
}
