#pragma once
// The game's side of a running cut-scene: the pause, the scene camera, the messages screen's
// blackout and scene-sound fade, the bars, the held-back mission start at its end, and the unit
// operations the cut-scene's actions apply through the game.
#include "camera/EngineMovieHost.h"

#include <cstdint>

class GGame;

class cGameMovieHost : public cEngineMovieHost {
public:
    explicit cGameMovieHost(GGame& game) : game(game) {}

    void OnMovieStart() override;
    void OnMovieFinish() override;
    void OnMovieUnload() override;
    void SetPause(bool pause, bool keepCamera, bool movieToo) override;
    cCamera* SceneCamera() override;
    void MarkDriven(SEntity& entity) override;
    void SetUnitHidden(SEntity& unit, bool hidden) override;
    void PostCommand(SEntity& entity, const char* order, SEntity* target) override;
    void PostLaunch(SEntity& entity, float direction) override;
    void NamedEvent(SEntity& entity, const char* event) override;
    void ForceRelease(SEntity& plane) override;
    void SetGunFireMode(SEntity& entity, int8_t mode) override;
    void SetPeriscopeRaised(SEntity& submarine, bool raised) override;
    void SetFireTarget(SEntity& entity, SEntity* target) override;
    uint32_t* WeaponHoldMask(SEntity& unit) override;
    void SetTargetOnly(SEntity& unit, bool targetOnly) override;
    void FireDevices(SEntity& unit, int32_t kind, int32_t platform) override;
    void TurnGuns(SEntity& unit, int32_t platform, float heading, float pitch) override;
    void SetDepthLevel(SEntity& submarine, int32_t level) override;
    void SetGearMode(SEntity& plane, int32_t mode) override;
    void SetWingTipTrail(SEntity& plane, bool on) override;
    void Blackout(float opacity, float seconds) override;
    void SetBinocular(int32_t choice) override;
    void SetWideBlackBars(bool in) override;
    void* StartEffect(SEntity& entity, const char* name) override;
    void UpdateEffect(void* effect, float step) override;
    void StopEffect(void* effect) override;

    // The blackout a cut-scene starts under: nearly black at once.
    static constexpr float kStartBlackout = 0.99f;
    // The scene's sound comes back at this pace (the fader's seconds for the whole way).
    static constexpr float kSoundFadePace = 1.0f;

private:
    GGame& game;
};
