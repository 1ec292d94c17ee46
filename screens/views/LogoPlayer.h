#pragma once
// The logo player of state 1: plays the movies listed by "Scripts/datatables/Logos.lua" one after
// the other on the full-screen movie screen, then runs the game's one-time start-up, its title
// set-up and the in-game precache, which puts the game on its title (state 2).
#include "core/String.h"
#include "screens/View.h"

#include <memory>
#include <vector>

class GVLogoPlayer : public GView {
public:
    static constexpr const char* kLogosFile = "Scripts/datatables/Logos.lua";

    GVLogoPlayer() = default;
    ~GVLogoPlayer() override = default;

    // Reads the list of logo movies: the strings of the global table "Logos", in order.
    void Init() override;
    // Starts the next movie once the last one has ended; after the last one the start-up runs.
    void Update(float time) override;

    const std::vector<cString>& Movies() const { return movies; }
    bool IsFinished() const { return finished; }

private:
    std::vector<cString> movies;
    size_t next = 0;
    bool finished = false;
};

extern std::unique_ptr<GVLogoPlayer> g_LogoPlayer;
