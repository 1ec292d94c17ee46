#pragma once
// Minimal: the full-screen movie screen without a movie decoder: a movie that is played ends at
// the screen's next update, which reports the end through the movie-finished callback.
//
// The full-screen movie screen (screen 86). The game object plays logo, intro and post-mission
// movies on it and hears of their end through the callback it installs.
#include "core/String.h"
#include "screens/Interface.h"

#include <functional>
#include <memory>

class GIFmv : public GInterface {
public:
    GIFmv() : GInterface(GIID_FMV) {}
    ~GIFmv() override = default;

    // Starts a movie at a start time in seconds (negative times count from the end).
    void Play(const cString& name, float startTime);
    // Stops a playing movie without reporting its end.
    void Stop();
    // Ends a playing movie and reports it.
    void Update(float time) override;

    void SetFinishedCallback(std::function<void()> callback) { finished = std::move(callback); }
    bool IsPlaying() const { return playing; }
    const cString& MovieName() const { return movieName; }
    float StartTime() const { return startTime; }
    // Marked when the game object started the movie.
    bool startedByGame = false;

private:
    std::function<void()> finished;
    cString movieName;
    float startTime = 0.0f;
    bool playing = false;
};

// The movie screen, created by the game object's Start and deleted by its destructor.
extern std::unique_ptr<GIFmv> g_MovieScreen;
