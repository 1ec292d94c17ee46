#pragma once
// Minimal: only the places of its planes; flight, orders, landing and the squadron's messages are
// not there yet.
//
// A squadron of up to five planes that fly and fight together.
#include "units/Vehicle.h"

#include <array>
#include <cstdint>

class MPlaneSquadron : public MVehicle {
public:
    static constexpr int32_t kTypeCode = EntityType::kPlaneSquadron;
    static constexpr int32_t kPlaces = 5;

    explicit MPlaneSquadron(bool lowRange = true, int32_t wantedId = 0);

    // The squadron of the entity, or null when it is none.
    static MPlaneSquadron* FromEntity(SEntity* entity);

    // Puts the plane into the place (null empties it); places outside 0..4 are ignored.
    void SetPlane(int32_t place, SEntity* plane);
    // The live plane in the place, or null for an empty place or a plane that is gone.
    SEntity* Plane(int32_t place) const;

private:
    // The planes' game ids; 0 marks an empty place. Ids, not pointers: a plane can be deleted
    // while the squadron lives on.
    std::array<int32_t, kPlaces> planeIds{};
};
