#pragma once
// Minimal: only the spin failure, the player-control mark and the values the pilot camera reads;
// flight, the pilot, weapons, the other failures and the plane's messages are not there yet.
//
// A plane (type code 15 and its kinds).
#include "units/Vehicle.h"

#include <array>

class MPlane : public MVehicle {
public:
    static constexpr int32_t kKamikazeTypeCode = 23;

    explicit MPlane(bool lowRange = true, int32_t wantedId = 0) : MVehicle(lowRange, wantedId) {
        SetTypeCode(EntityType::kPlane);
    }

    bool IsType(int32_t code) const override { return code == EntityType::kPlane || MVehicle::IsType(code); }

    // The plane of the entity, or null when it is none.
    static MPlane* FromEntity(SEntity* entity) {
        return entity && entity->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(entity) : nullptr;
    }

    // "spinning": unless the plane spins already, it starts a spin to a side drawn with even odds.
    // Other failure names are not known yet and change nothing.
    void ApplyFailure(const char* name);

    bool IsSpinning() const { return spinDirection != 0; }
    // -1 spins to the left, 1 to the right, 0 while the plane does not spin.
    int32_t SpinDirection() const { return spinDirection; }

    // The squadron the plane flies in (MPlaneSquadron::SetPlane keeps it), or null.
    SEntity* Squadron() const;
    void SetSquadronId(int32_t id) { squadronId = id; }
    int32_t SquadronId() const { return squadronId; }

    // Whether the plane still carries ordnance of the weapon kind (0: any): a kamikaze plane (type
    // code 23) always does. Weapon platforms are not carried yet, so no other plane is armed.
    bool IsArmed(int32_t weaponKind) const { return IsType(kKamikazeTypeCode); }

    void SetPlayerControlled(bool on) { playerControlled = on; }
    bool IsPlayerControlled() const { return playerControlled; }

    // Three flight values and one further value that the pilot camera's offsets swing with.
    std::array<float, 3> cameraFlightValues{};
    float cameraBackValue = 0.0f;
    // The flight state (the pilot camera looks for 4, 5 and 6) and the code of the manoeuvre flown
    // (it looks for 10 and 18).
    int32_t flightState = 0;
    int32_t manoeuvreCode = 0;
    // Height above the ground or water under the plane.
    float altitude = 0.0f;

private:
    int32_t spinDirection = 0;
    bool playerControlled = false;
    // The squadron's game id, 0 for none: the squadron may go before its planes.
    int32_t squadronId = 0;
};
