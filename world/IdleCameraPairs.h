#pragma once
// The idle camera's shots of a scene: for each multiplayer mode and side, pairs of points that the
// camera flies from and to while the player has no unit to command. The scene's "IdleCameraPos"
// table holds a table per mode ("Capture1" to "Capture4", "Duel", "Escort", "Siege",
// "Competitive"), in it one per side ("Allied", "Japanese"), in that the pairs "Pair00" to
// "Pair99", each {From = V3 ...; To = V3 ...;}. A pair without both points, or with a point that
// is no vector or not finite, is skipped.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

class CPropValue;

class IdleCameraPairs {
public:
    struct sPair {
        cVector3 from;
        cVector3 to;
    };
    // The multiplayer modes 0 to 7 by number, the sides by party (0 allied, 1 the other side).
    static constexpr int32_t kModeCount = 8;
    static constexpr int32_t kSideCount = 2;
    static constexpr int32_t kMaxPairs = 100;
    static const char* const kModeNames[kModeCount];
    static const char* const kSideNames[kSideCount];

    // Reads the table (anything else, or none, leaves no pairs).
    void Load(const CPropValue* value);
    void Clear();
    bool Empty() const;
    // The pairs of a mode and side; an empty list outside the ranges.
    const std::vector<sPair>& Pairs(int32_t mode, int32_t side) const;
    // The shots the camera flies for the mode and side: their own pairs; a mode without any (and
    // single play, which has no table) takes those of the first mode that has some for the side.
    const std::vector<sPair>& ShotsFor(int32_t mode, int32_t side) const;

private:
    std::array<std::array<std::vector<sPair>, kSideCount>, kModeCount> pairs{};
};
