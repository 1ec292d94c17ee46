#pragma once
// What a cut-scene asks of the game that plays it: the screens and the sound around its start and
// end, the held-back part of the mission start, and the unit operations its actions apply. The game
// object implements it (the units and screens live above the cameras); every operation does nothing
// by default, so a host implements what its game has.
#include <cstdint>

class SEntity;
class cCamera;

class cEngineMovieHost {
public:
    virtual ~cEngineMovieHost() = default;

    // --- The cut-scene's own course ---
    // Starting: the pause is released, the blackout set, the scene fade raised, the cut-scene
    // camera screen told.
    virtual void OnMovieStart() {}
    // The end (skipped or played out): everything after "the cut-scene's state is ended", in
    // order, including the held-back mission start.
    virtual void OnMovieFinish() {}
    // Unloading: the scene fade is raised again.
    virtual void OnMovieUnload() {}
    virtual void SetPause(bool pause, bool keepCamera, bool movieToo) {}
    // The scene camera the camera animation drives; null for none.
    virtual cCamera* SceneCamera() { return nullptr; }
    // The animation drives the entity: the pilot and navigator bots leave it alone.
    virtual void MarkDriven(SEntity& entity) {}
    // A unit's visibility follows the cut-scene's hidden flag of it.
    virtual void SetUnitHidden(SEntity& unit, bool hidden) {}

    // --- The actions' effects ---
    // Posts the named order prototype to the entity aimed at the target.
    virtual void PostCommand(SEntity& entity, const char* order, SEntity* target) {}
    // Posts a catapult launch in direction (radians) for the entity.
    virtual void PostLaunch(SEntity& entity, float direction) {}
    virtual void NamedEvent(SEntity& entity, const char* event) {}
    // The plane's forced release when its control record's first flag is set.
    virtual void ForceRelease(SEntity& plane) {}
    // The gun-fire mode of a plane or of each member of a group.
    virtual void SetGunFireMode(SEntity& entity, int8_t mode) {}
    virtual void SetPeriscopeRaised(SEntity& submarine, bool raised) {}
    virtual void SetFireTarget(SEntity& entity, SEntity* target) {}
    // The unit's weapon hold mask (bit 1 anti-aircraft, 2 artillery, 4 torpedoes, 8 depth
    // charges: held while set), or null for an entity without one.
    virtual uint32_t* WeaponHoldMask(SEntity& unit) { return nullptr; }
    // The unit's fire control fires at its target only, or at every enemy; nothing without one.
    virtual void SetTargetOnly(SEntity& unit, bool targetOnly) {}
    // Fires the unit's devices of an action kind (depth charges 6, torpedoes 11, flak 17) that
    // match the platform number (0 matches every one).
    virtual void FireDevices(SEntity& unit, int32_t kind, int32_t platform) {}
    virtual void TurnGuns(SEntity& unit, int32_t platform, float heading, float pitch) {}
    virtual void SetDepthLevel(SEntity& submarine, int32_t level) {}
    // Gear mode 0 automatic, 1 down, 2 up.
    virtual void SetGearMode(SEntity& plane, int32_t mode) {}
    virtual void SetWingTipTrail(SEntity& plane, bool on) {}
    virtual void Blackout(float opacity, float seconds) {}
    // 0 binocular, 1 periscope, 2 off.
    virtual void SetBinocular(int32_t choice) {}
    virtual void SetWideBlackBars(bool in) {}
    // A particle effect attached to the entity: started by name (a handle, null when none), run
    // ahead by a step, and removed at once.
    virtual void* StartEffect(SEntity& entity, const char* name) { return nullptr; }
    virtual void UpdateEffect(void* effect, float step) {}
    virtual void StopEffect(void* effect) {}
};
