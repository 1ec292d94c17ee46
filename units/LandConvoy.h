#pragma once
// Minimal: only its list of member vehicles; the convoy's path, speed and start and stop are not
// there yet.
//
// A column of ground vehicles that drives along a path.
#include "units/Vehicle.h"

#include <cstdint>
#include <vector>

class MLandConvoy : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 26;

    explicit MLandConvoy(bool lowRange = true, int32_t wantedId = 0);

    // The convoy of the entity, or null when it is none.
    static MLandConvoy* FromEntity(SEntity* entity);

    // Appends the vehicle to the column.
    void AddMember(SEntity* vehicle);
    int32_t MemberCount() const { return static_cast<int32_t>(memberIds.size()); }
    // The live member in the place, or null for an emptied place or a member that is gone.
    SEntity* Member(int32_t place) const;
    // Empties the place; the places behind it keep their numbers.
    void ClearMember(int32_t place);

private:
    // The members' game ids in column order; 0 marks an emptied place.
    std::vector<int32_t> memberIds;
};
