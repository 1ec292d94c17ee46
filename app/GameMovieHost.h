#pragma once
// Minimal: the plane's named events, the messages screen's blackout and scene-fade fader, the
// cut-scene camera screen's bars, the periscope screen's binocular, the units' gun-fire modes, fire
// masks, fire targets, devices and periscope, and the bots' skipping of driven entities are not
// reached yet: those operations keep the host's default (nothing).
//
// The game's side of a running cut-scene: the pause, the scene camera, the held-back mission start
// at its end, and the unit operations the cut-scene's actions apply through the game.
#include "camera/EngineMovieHost.h"

#include <cstdint>

class GGame;

class cGameMovieHost : public cEngineMovieHost {
public:
    explicit cGameMovieHost(GGame& game) : game(game) {}

    void OnMovieFinish() override;
    void SetPause(bool pause, bool keepCamera, bool movieToo) override;
    cCamera* SceneCamera() override;
    void PostCommand(SEntity& entity, const char* order, SEntity* target) override;
    void PostLaunch(SEntity& entity, float direction) override;
    void ForceRelease(SEntity& plane) override;
    void SetDepthLevel(SEntity& submarine, int32_t level) override;
    void SetGearMode(SEntity& plane, int32_t mode) override;
    void SetWingTipTrail(SEntity& plane, bool on) override;
    void* StartEffect(SEntity& entity, const char* name) override;
    void UpdateEffect(void* effect, float step) override;
    void StopEffect(void* effect) override;

private:
    GGame& game;
};
