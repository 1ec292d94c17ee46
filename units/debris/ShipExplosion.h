#pragma once
// A numbered ship explosion (an entry of the script table "ShipExplosion", keyed "0", "1" ...):
// how many pieces fly and, by weight, which ship-part classes they are. The records live in one
// list from their first use until the singletons are destroyed, as the part classes they name do.
#include <cstdint>
#include <memory>
#include <vector>

class MShipPartClass;

struct MShipExplosionPart {
    virtual ~MShipExplosionPart() = default;
    MShipPartClass* shipPartClass = nullptr;
    // Never below 0.
    int32_t weight = 0;
};

class MShipExplosion {
public:
    // The record of the index, read from the script on the first request. Without an entry: null,
    // or with createMissing an empty record (no parts, count {0, 0}) kept like the others.
    static MShipExplosion* Get(int32_t index, bool createMissing);
    // A part chosen by weight from stream 0 of the caller's random generator; null without parts.
    const MShipExplosionPart* PickPart() const;

    int32_t index = -1;
    int32_t partCount[2] = {0, 0};
    // The sum of the weights, held at the largest integer instead of overflowing.
    int32_t totalWeight = 0;
    std::vector<std::unique_ptr<MShipExplosionPart>> parts;
};

// Reads the explosions from 0 upward until the first index the script lacks; run when the front
// end loads. A second call finds them all and adds nothing.
void LoadShipExplosions();
// Deletes every explosion record.
void ClearShipExplosions();
int32_t ShipExplosionCount();
