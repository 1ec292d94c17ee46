#pragma once
// The full-screen movie screen (screen 86): the layer "Fmv" ("interface/Fmv.lua") holds one movie
// element of 1 x 1, "Fmv_Movie". The game object plays logo, intro and post-mission movies on it
// and hears of their end through the callback it installs: a movie ends at its last frame, on the
// skip action (menu accept), or at once when it cannot be played (no GUI, no layout, or the file
// could not be opened).
#include "core/String.h"
#include "screens/Interface.h"

#include <functional>
#include <memory>

class cGuiLayer;
class cGuiMovie;

class GIFmv : public GInterface {
public:
    static constexpr const char* kLayer = "Fmv";
    static constexpr const char* kMovieElement = "Fmv_Movie";

    GIFmv() : GInterface(GIID_FMV) {}
    ~GIFmv() override;

    // Registers the screen and loads its layer, hidden.
    void Create() override;
    // Starts a movie at a start time in seconds (negative times count from the end; a time outside
    // the movie starts it at its beginning), once.
    void Play(const cString& name, float startTime);
    // Stops a playing movie without reporting its end.
    void Stop();
    // Ends the movie on the skip action, and reports an ended movie.
    void Update(float time) override;

    void SetFinishedCallback(std::function<void()> callback) { finished = std::move(callback); }
    bool IsPlaying() const { return playing; }
    const cString& MovieName() const { return movieName; }
    float StartTime() const { return startTime; }
    cGuiMovie* GetMovieElement() const;
    // Marked when the game object started the movie.
    bool startedByGame = false;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    cGuiLayer* Layer();

    std::function<void()> finished;
    cGuiLayer* layer = nullptr;
    cString movieName;
    float startTime = 0.0f;
    bool playing = false;
    bool ended = false;
    // Set by Play: the next update takes no confirm press (the one that started the movie).
    bool skipConfirm = false;
};

// The movie screen, created by the game object's Start and deleted by its destructor.
extern std::unique_ptr<GIFmv> g_MovieScreen;
