#pragma once
// Minimal: the members in slot order, the leader, the stations of the four layouts and the layout
// in use; the stations taken when a member joins, the matching of members to stations, the speed
// limit, the leader's hand-over of its course, the links to the members and saving are not built.
//
// Units that sail together: one leads, the others keep station relative to its course.
#include <array>
#include <cstddef>
#include <cstdint>

class MVehicle;
class SEntity;

class MFormation {
public:
    static constexpr int32_t kMaxSlots = 24;

    // One member's station: its lateral (x) and longitudinal (z) offset from the leader in each of
    // the four layouts.
    struct sSlot {
        int32_t unitId = 0;
        float x[4] = {};
        float z[4] = {};
        float dist = 999.0f;
    };

    // A new formation whose only member is the leader, in slot 0.
    static MFormation* Create(MVehicle* leader);

    // Joins the unit in the next free slot; a unit with a slot, or a full formation, changes nothing.
    void AddUnit(MVehicle* unit);
    // The unit leaves its slot (the slots behind it move up). A leaving leader hands the lead to
    // the first other member; the formation deletes itself when its last member leaves.
    void RemoveUnit(MVehicle* unit);
    // Rewrites layout 0 from shape table 1, 2 or 3 (other tables change nothing): the leader's
    // station is the origin, every other member in slot order takes the table's next entry, its x
    // times d and its z times 1.5 d, d being the ship tuning's formation distance.
    void LayoutSlots(int32_t shapeTable);

    // False when the leader is no ship; else whether every other member is within the radius of
    // its station in the layout in use, the station placed by the leader's pose.
    bool IsInPosition(float radius) const;

    MVehicle* Leader() const;
    int32_t Count() const { return count; }
    const sSlot& Slot(int32_t i) const { return slots[static_cast<size_t>(i)]; }
    // The live member in the slot, or null.
    MVehicle* Unit(int32_t i) const;

    // The layout in use (0..3).
    int32_t shape = 0;

    // The station of the shape table (1..3) for station number 0..24 (entry 0 is the origin).
    static void ShapeEntry(int32_t shapeTable, int32_t station, float& x, float& z);

private:
    MFormation() = default;
    int32_t SlotOf(const MVehicle* unit) const;

    int32_t leaderId = 0;
    std::array<sSlot, kMaxSlots> slots{};
    int32_t count = 0;
};

// The unit is in a formation and leads it, or is in one and does not.
bool IsFormationLeader(SEntity* unit);
bool IsFormationFollower(SEntity* unit);
// The leader of the unit's formation, or null when it is in none.
MVehicle* GetFormationLeader(SEntity* unit);
