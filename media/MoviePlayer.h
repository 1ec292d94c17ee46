#pragma once
// A movie: a movie file decoded frame by frame into a texture that the GUI draws, with its sound
// track, through the movie layer (platform/movie/Bink.h). cMoviePlayer holds what every movie
// does (open, play, pause, seek, loop, the per-frame tick with its volume fade); cBinkMovie
// (media/BinkMovie.h) adds the texture the frames go to. Movies are made by the movie factory
// (media/MoviePlayerFactory.h); the player-wide settings are cMovieSettings (media/MovieSettings.h).
//
// The owner opens the movie, plays it and calls Tick every frame until it answers false. A movie
// that is played without SetVolumeNow starts at volume 1 and fades to its target 0: the target is
// only ever reached at 2.0 a second of movie time, and a resume from a pause holds the volume for
// half a second first.
#include "core/String.h"
#include "platform/movie/Bink.h"

#include <cstdint>

class cTexture2D;

class cMoviePlayer {
public:
    // Seconds of a resume during which the volume holds.
    static constexpr float kResumeFadeDelay = 0.5f;
    // Volume moved per second of movie time.
    static constexpr float kFadeRate = 2.0f;

    cMoviePlayer() = default;
    cMoviePlayer(const cMoviePlayer&) = delete;
    cMoviePlayer& operator=(const cMoviePlayer&) = delete;

    virtual void DecodeFrame() = 0;
    // Clamps to 0..1 and gives every track that volume; without a movie it does nothing.
    virtual void SetVolume(float volume);
    virtual ~cMoviePlayer();
    // Clears the time and the finished flag, closes an open movie, stores and logs the name; the
    // interface itself opens nothing and answers false.
    virtual bool Open(const cString& fileName, int32_t unused1 = 0, int32_t unused2 = 0);
    virtual void Close();
    virtual void Pause(bool pause);
    virtual void GotoFrame(uint32_t frame);
    virtual void Play(bool play);
    virtual bool IsFinished() const { return finished; }
    virtual void SetFinished(bool value) { finished = value; }
    virtual void SetLoop(bool value) { loop = value; }
    // False without a movie, or when a playing movie stands at its last frame without loop.
    virtual bool Tick();
    virtual void SetTexture(cTexture2D*) {}
    virtual cTexture2D* CreateTexture() { return nullptr; }
    virtual cTexture2D* GetTexture() const { return nullptr; }

    void SetVolumeNow(float volume);

    bool IsOpen() const { return movie != nullptr; }
    bool IsPlaying() const { return playing; }
    bool IsLooping() const { return loop; }
    platform::HBINK GetMovie() const { return movie; }
    const cString& GetFileName() const { return fileName; }
    float GetCurrentVolume() const { return currentVolume; }
    float GetTargetVolume() const { return targetVolume; }
    void SetTargetVolume(float volume) { targetVolume = volume; }
    float GetFadeDelay() const { return fadeDelay; }
    float GetMovieTime() const { return movieTime; }
    float GetSecondsPerFrame() const { return secondsPerFrame; }
    // The current frame's time from the movie layer's real-time record: 0 without a movie.
    float GetRealtimeSeconds() const;

protected:
    // Closes the movie layer's handle, if any.
    void CloseHandle();
    void KnowSecondsPerFrame();

    platform::HBINK movie = nullptr;
    bool playing = false;
    bool finished = false;
    bool loop = false;
    float currentVolume = 1.0f;
    float targetVolume = 0.0f;
    float fadeDelay = 0.0f;
    float movieTime = 0.0f;
    float secondsPerFrame = 0.0f;
    cString fileName;
};
