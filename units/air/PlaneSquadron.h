#pragma once
// Minimal: the member planes and the type; it lacks the formation flight, the orders, the launch
// and recovery of its planes and the squadron's own HUD state.
//
// A squadron of up to five planes (type code 24). The first member stands for the squadron: the
// player who controls a squadron controls its first plane, and the view follows that plane.
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/GameEntity.h"

#include <array>
#include <cstdint>
#include <memory>

class MPlaneSquadron : public SGameEntity {
public:
    static constexpr int32_t kMaxMembers = 5;

    explicit MPlaneSquadron(bool lowRange = true, int32_t wantedId = 0);
    ~MPlaneSquadron() override = default;

    bool IsType(int32_t code) const override { return code == EntityType::kPlaneSquadron || SGameEntity::IsType(code); }

    // Takes the plane into the first free place; false when all five are taken.
    bool AddMember(SEntity* plane);
    // The member in the first place, or null (also once that plane is deleted).
    SEntity* FirstMember() const { return members[0] ? members[0]->Target() : nullptr; }

private:
    // Links that let go of a deleted plane.
    std::array<std::unique_ptr<cClearingEntityLink>, kMaxMembers> members;
};
