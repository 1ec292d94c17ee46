#pragma once
// Minimal: the visibility wish, the state value that the game's pause input reads, the launch size
// and the excluded bases that scripts set; it lacks the screen itself (the support requests of the
// team modes and their display).
//
// The in-game view's support-manager screen.
#include <algorithm>
#include <cstdint>
#include <vector>

class GISupportManager {
public:
    GISupportManager() = default;
    virtual ~GISupportManager() = default;

    bool ShouldBeVisible() const { return shouldBeVisible; }
    int32_t State() const { return state; }

    // A base leaves the screen's list (false appends it, once per call) or joins it again (true
    // removes every entry of it). Bases are kept by entity id.
    void SetBaseEnabled(uint16_t baseId, bool enabled) {
        if (enabled)
            excludedBases.erase(std::remove(excludedBases.begin(), excludedBases.end(), baseId), excludedBases.end());
        else
            excludedBases.push_back(baseId);
    }

    bool shouldBeVisible = false;
    // The most planes that one launch takes from a stock.
    int32_t launchSize = 3;
    std::vector<uint16_t> excludedBases;
    // 1 while the screen is busy with a request.
    int32_t state = 0;
};
