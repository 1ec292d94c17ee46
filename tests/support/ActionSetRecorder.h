#pragma once
// A pause-menu host that keeps the input action lists the screens install, as the game does, and
// records every list 3 installed in order.
#include "screens/map/PauseMenuHost.h"

#include <array>
#include <cstdint>
#include <vector>

class cActionSetRecorder : public cPauseMenuHost {
public:
    void SetMenuMode(bool) override {}
    std::vector<int32_t> ActionSet(int32_t n) const override {
        return n >= 1 && n <= 4 ? lists[static_cast<size_t>(n)] : std::vector<int32_t>{};
    }
    void SetActionSet(int32_t n, std::vector<int32_t> ids) override {
        if (n < 1 || n > 4) return;
        if (n == 3) installed3.push_back(ids);
        lists[static_cast<size_t>(n)] = std::move(ids);
    }
    void StoreCheckpoint() override {}
    bool IsEngineMoviePlaying() const override { return false; }
    MObjectives* LocalObjectives() override { return nullptr; }
    int32_t LocalSide() const override { return 0; }
    bool HasScoreboard() const override { return false; }

    std::array<std::vector<int32_t>, 5> lists;
    std::vector<std::vector<int32_t>> installed3;
};
