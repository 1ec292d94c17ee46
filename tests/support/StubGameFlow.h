#pragma once
// The game's flow for screen tests: every question answered as a running single-play scene would,
// and what the screens ask of the game's frame, its movie flag and its quit recorded.
#include "world/GameFlow.h"

#include <vector>

class cStubGameFlow : public cGameFlow {
public:
    int32_t State() const override { return state; }
    void RequestState(int32_t) override {}
    MScriptHost* ScriptHost() override { return nullptr; }
    bool IsPaused() const override { return false; }
    void SetPause(bool, bool, bool) override {}
    void EndScene(bool) override {}
    void SetPostMissionMovie(const cString&, bool) override {}
    void SetLight() override {}
    int32_t LoadingDepth() const override { return 0; }
    void HidePleaseWait() override {}
    int32_t Difficulty() const override { return 1; }
    void OnInitOnce(bool) override {}
    void OnInitTitle() override {}
    void OnCameraMoverCleared() override {}
    cScoringEvents* ScoringEvents() override { return scoringEvents; }
    bool IsSceneViewOpen() const override { return true; }
    void RequestQuit() override { ++quits; }
    void ClearMissionScenes() override {}
    void RenderFrameNow() override { ++framesNow; }
    void SetMovieMode(bool on) override { movieModes.push_back(on); }
    bool IsMovieMode() const override { return !movieModes.empty() && movieModes.back(); }

    int32_t state = kStateInGame;
    cScoringEvents* scoringEvents = nullptr;
    int32_t framesNow = 0;
    int32_t quits = 0;
    std::vector<bool> movieModes;
};
